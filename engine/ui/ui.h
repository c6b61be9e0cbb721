#pragma once
// Hit tests across every canvas.
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/raycast_result.h"

namespace engine {

class UI {
public:
    // The hits of every enabled GraphicRaycaster, topmost first: canvases by sortingOrder
    // (higher first; on a tie the later enabled first), then each canvas's own order. A
    // raycaster below another enabled raycaster in the hierarchy is covered by that one.
    static std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint);
    static void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
};

}  // namespace engine
