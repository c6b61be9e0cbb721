/*
 * Finds the graphics under a point by refreshing the root canvas, collecting this canvas's
 * graphics in draw order and testing them from last to first. The registry lists a raycaster only
 * between OnEnable and OnDisable.
 */
#include "engine/ui/graphic_raycaster.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_registry.h"

namespace engine {
GraphicRaycaster::~GraphicRaycaster() = default;

Canvas& GraphicRaycaster::canvas() const {
    auto c = GetComponent<Canvas>();
    if (!c)
        throw std::logic_error("the GraphicRaycaster on " + gameObject().DescribeForLog() +
                               " needs a Canvas on its object");
    return *c;
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData,
                               std::vector<RaycastResult>& resultAppendList) const {
    const Vector2 p = eventData.position;
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        throw std::invalid_argument("hit test position must be finite");
    // Fetched before the activity check, so a missing canvas throws even while this component is
    // disabled.
    Canvas& c = canvas();
    if (!isActiveAndEnabled() || !c.isActiveAndEnabled()) return;
    // Refresh does nothing on a nested canvas, so the root is the one brought up to date with the
    // screen before any geometry is tested.
    c.rootCanvas().Refresh();
    // Kept between casts for its storage.
    thread_local std::vector<Graphic*> drawn;
    c.GraphicsInDrawOrder(drawn);
    const int sortingOrder = c.rootCanvas().sortingOrder;
    // The signed index lets the loop stop below zero. Skipped graphics still count towards depth:
    // if the middle one of three is no raycast target, the hits can have depths 2 and 0.
    for (int i = static_cast<int>(drawn.size()) - 1; i >= 0; --i) {
        Graphic* g = drawn[static_cast<std::size_t>(i)];
        if (!g->raycastTarget || !g->ContainsScreenPoint(p)) continue;
        resultAppendList.push_back(
            RaycastResult{Ref<GameObject>(g->gameObject()), Ref<Graphic>(g), i, sortingOrder, p});
    }
}

std::vector<RaycastResult> GraphicRaycaster::Raycast(const Vector2& screenPoint) const {
    PointerEventData data;
    data.position = screenPoint;
    std::vector<RaycastResult> out;
    Raycast(data, out);
    return out;
}

void GraphicRaycaster::OnEnable() {
    UIRegistry::Current().raycasters.Add(*this);
}
void GraphicRaycaster::OnDisable() {
    UIRegistry::Current().raycasters.Remove(*this);
}

}  // namespace engine
