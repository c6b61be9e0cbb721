/*
 * Gathers hits from the raycasters of the current context, topmost canvas first. The point
 * overload wraps its position in event data and uses the other one, which filters the registered
 * raycasters, sorts them and lets each add its hits.
 */
#include "engine/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/ui_registry.h"

namespace engine {
namespace {

// Starts at the parent, so a raycaster never covers itself, and a disabled ancestor does not
// count.
bool CoveredByAncestor(const GraphicRaycaster& r) {
    for (GameObject* p = r.gameObject().parentObject(); p; p = p->parentObject())
        for (auto& other : p->GetComponents<GraphicRaycaster>())
            if (other->isActiveAndEnabled()) return true;
    return false;
}

}  // namespace

void UI::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    if (!std::isfinite(eventData.position.x) || !std::isfinite(eventData.position.y))
        throw std::invalid_argument("hit test position must be finite");
    std::vector<GraphicRaycaster*> raycasters;
    for (auto& r : UIRegistry::Current().raycasters.Snapshot())
        if (r->isActiveAndEnabled() && r->GetComponent<Canvas>() && !CoveredByAncestor(*r))
            raycasters.push_back(r.get());
    // Ascending and stable, then walked backwards, so ties go to the later enabled: A(0), B(1),
    // C(1) enabled in that order are asked as C, B, A. A stable descending sort would put B before
    // C.
    std::stable_sort(raycasters.begin(), raycasters.end(), [](GraphicRaycaster* a, GraphicRaycaster* b) {
        return a->canvas().rootCanvas().sortingOrder < b->canvas().rootCanvas().sortingOrder;
    });
    for (auto it = raycasters.rbegin(); it != raycasters.rend(); ++it) (*it)->Raycast(eventData, results);
}

std::vector<RaycastResult> UI::RaycastAll(const Vector2& screenPoint) {
    PointerEventData data;
    data.position = screenPoint;
    std::vector<RaycastResult> out;
    RaycastAll(data, out);
    return out;
}

}  // namespace engine
