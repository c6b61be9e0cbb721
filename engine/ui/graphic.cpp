/*
 * Tests screen points against a graphic's area: ContainsScreenPoint brings the point into local
 * space, then leaves the shape to the virtual ContainsLocalPoint, which a derived graphic can
 * narrow.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Graphic::~Graphic() = default;

Ref<RectTransform> Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Ref<Canvas> Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

void Graphic::Awake() {
    if (!rectTransform())
        Log::Warning("{} has no RectTransform: it has no area and is never hit or drawn", DescribeForLog());
}

bool Graphic::ContainsScreenPoint(const Vector2& screenPoint) const {
    auto rt = rectTransform();
    if (!rt) return false;
    const auto local = rt->ScreenPointToLocalPoint(screenPoint);
    // A flattened object gives no local point, so it is not hit.
    return local && ContainsLocalPoint(rt->rect(), *local);
}

bool Graphic::ContainsLocalPoint(const Rect& rect, const Vector2& local) const {
    return rect.Contains(local);
}

}  // namespace engine
