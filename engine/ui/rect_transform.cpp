/*
 * Derives a UI object's rectangle from its anchors, size and pivot, and maps between local space
 * and the screen. Sizes come down from the canvas: rect asks parentRect, which asks the parent's
 * rect, and so on up the tree, with nothing cached. The screen functions share one 2D map taken
 * from the object's world matrix.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

// The screen-plane part of a local-to-world matrix: screen = linear * local + offset.
struct ScreenMap {
    float a, b, c, d;  // [a b; c d]
    Vector2 offset;
    Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + offset.x, c * p.x + d * p.y + offset.y}; }
};

ScreenMap MapOf(const Transform& t) {
    const Matrix4 m = t.localToWorldMatrix();
    // The matrix is indexed column first, so m[1][0] is the screen x that one unit of local y
    // adds, which is b.
    return {m[0][0], m[1][0], m[0][1], m[1][1], {m[3][0], m[3][1]}};
}

}  // namespace

RectTransform::~RectTransform() = default;

Rect RectTransform::parentRect() const {
    GameObject* parent = gameObject().parentObject();
    if (!parent) return {};
    if (auto rt = parent->GetComponent<RectTransform>()) return rt->rect();
    if (auto canvas = parent->GetComponent<Canvas>()) {
        // The size is taken from the root, because Refresh does not size a nested canvas.
        const Vector2 size = canvas->rootCanvas().size();
        return Rect(0, 0, size.x, size.y);
    }
    return {};
}

Rect RectTransform::rect() const {
    return RectWithin(parentRect());
}

Rect RectTransform::RectWithin(const Rect& parent) const {
    // Anchors 0 and 1 in a parent 400 wide with a sizeDelta of -20 give a width of 380; a pivot of
    // 0.5 then places it from -190 to 190.
    const Vector2 size = sizeDelta + (anchorMax - anchorMin) * parent.size();
    return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
}

namespace {
Vector2 AnchorReference(const RectTransform& rt) {
    const Rect parent = rt.parentRect();
    // Between stretched anchors the reference lies at the pivot's fraction: anchors 0.2 and 0.6
    // with a pivot of 0.5 give 0.4.
    const Vector2 anchor = glm::mix(rt.anchorMin, rt.anchorMax, rt.pivot);
    return parent.min() + parent.size() * anchor;
}
}  // namespace

Vector2 RectTransform::anchoredPosition() const {
    return Vector2(transform().localPosition()) - AnchorReference(*this);
}

void RectTransform::SetAnchoredPosition(const Vector2& position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y))
        throw std::invalid_argument("anchored position of " + gameObject().DescribeForLog() +
                                    " must be finite");
    const Vector2 local = position + AnchorReference(*this);
    // Layout sets only x and y, so the depth is carried over.
    const float z = transform().localPosition().z;
    transform().SetLocalPosition(Vector3(local, z));
}

namespace {
std::array<Vector2, 4> RectTransformCorners(const Transform& t, const Rect& r) {
    const ScreenMap map = MapOf(t);
    return {map.Apply({r.xMin(), r.yMin()}), map.Apply({r.xMin(), r.yMax()}), map.Apply({r.xMax(), r.yMax()}),
            map.Apply({r.xMax(), r.yMin()})};
}
}  // namespace

std::array<Vector2, 4> RectTransform::GetScreenCorners() const {
    return RectTransformCorners(transform(), rect());
}

Rect RectTransform::screenRect() const {
    return ScreenRectOf(rect());
}

Rect RectTransform::ScreenRectOf(const Rect& localRect) const {
    const auto corners = RectTransformCorners(transform(), localRect);
    // Rotation or a negative scale can make any corner the extreme one, so all four are compared.
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return Rect::MinMax(lo, hi);
}

std::optional<Vector2> RectTransform::ScreenPointToLocalPoint(const Vector2& screenPoint) const {
    const ScreenMap map = MapOf(transform());
    const float det = map.a * map.d - map.b * map.c;
    // The determinant is the map's area scale, and near zero the map has no usable inverse. A
    // uniform scale of 0.001 gives 1e-6 and still passes.
    if (!std::isfinite(det) || std::abs(det) <= 1e-12f) return std::nullopt;
    const Vector2 s = screenPoint - map.offset;
    return Vector2((map.d * s.x - map.b * s.y) / det, (-map.c * s.x + map.a * s.y) / det);
}

}  // namespace engine
