#pragma once
// Hit-tests the graphics of the canvas on its object.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/raycast_result.h"

namespace engine {

class Canvas;

class GraphicRaycaster final : public Component {
public:
    GraphicRaycaster() = default;
    ~GraphicRaycaster() override;

    // Appends the hits at the event's position: active, enabled graphics with raycastTarget
    // whose area holds the point, topmost (last drawn) first. Nothing while this component
    // or its canvas is disabled or inactive. Throws std::logic_error when its object has no
    // Canvas, std::invalid_argument for a position that is not finite.
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) const;
    std::vector<RaycastResult> Raycast(const Vector2& screenPoint) const;

    Canvas& canvas() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
