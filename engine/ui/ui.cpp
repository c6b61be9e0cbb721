/*
 * Finds what lies under a screen point by gathering the usable raycasters from the registry into a
 * list, sorting that list back to front and casting from its end. The overload that takes a bare
 * point only wraps it in event data. Hits go into the caller's vector, which is not emptied first.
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

// The walk starts at the parent, so a raycaster never covers itself, and a disabled ancestor is
// passed over for those above it.
bool CoveredByAncestor(const GraphicRaycaster& r) {
    for (GameObject* p = r.gameObject().parentObject(); p; p = p->parentObject()) {
        bool covered = false;
        p->ForEachComponent<GraphicRaycaster>(
            [&](GraphicRaycaster& other) { covered = covered || other.isActiveAndEnabled(); });
        if (covered) return true;
    }
    return false;
}

}  // namespace

void UI::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    if (!std::isfinite(eventData.position.x) || !std::isfinite(eventData.position.y))
        throw std::invalid_argument("hit test position must be finite");
    // Kept between casts for its storage (a tap casts every frame it is held).
    thread_local std::vector<GraphicRaycaster*> raycasters;
    // Drops the last call's raw pointers, whose raycasters may be gone by now.
    raycasters.clear();
    UIRegistry::Current().raycasters.ForEach([](GraphicRaycaster& r) {
        if (r.isActiveAndEnabled() && r.GetComponent<Canvas>() && !CoveredByAncestor(r))
            raycasters.push_back(&r);
    });
    // A stable insertion sort by sorting order: a handful of raycasters, and no buffer.
    for (std::size_t i = 1; i < raycasters.size(); ++i) {
        GraphicRaycaster* r = raycasters[i];
        const int order = r->canvas().rootCanvas().sortingOrder;
        std::size_t j = i;
        // The strict comparison keeps equal orders as enabled: A, B, C with orders 2, 0, 2 sort to
        // B, A, C, and the loop below casts C, A, B.
        for (; j > 0 && order < raycasters[j - 1]->canvas().rootCanvas().sortingOrder; --j)
            raycasters[j] = raycasters[j - 1];
        raycasters[j] = r;
    }
    for (std::size_t i = raycasters.size(); i-- > 0;) raycasters[i]->Raycast(eventData, results);
}

std::vector<RaycastResult> UI::RaycastAll(const Vector2& screenPoint) {
    PointerEventData data;
    data.position = screenPoint;
    std::vector<RaycastResult> out;
    RaycastAll(data, out);
    return out;
}

}  // namespace engine
