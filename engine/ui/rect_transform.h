#pragma once
// Layout data of a UI object: size, pivot and anchors. The object's Transform stays the one
// source of its position: under a screen-space canvas its world position is its screen
// position in pixels (bottom-left origin), and anchoredPosition is derived from it.
#include <array>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/rect.h"

namespace engine {

class RectTransform final : public Component {
public:
    RectTransform() = default;
    ~RectTransform() override;

    // Fractions of the parent's rectangle; equal anchors pin a point, different ones stretch.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // Size beyond the span between the anchors, in the parent's local units.
    Vector2 sizeDelta{100.f, 100.f};
    // Point of the rectangle that sits at the Transform's position, as a fraction of its size.
    Vector2 pivot{0.5f, 0.5f};

    // In this object's local space: the pivot is at the origin.
    Rect rect() const;
    // The parent's rectangle in the parent's local space: its RectTransform's, else the
    // canvas's own area when the parent is a canvas without one, else an empty rectangle.
    Rect parentRect() const;
    // rect() for a parent rectangle already known: a walk down the UI carries each parent's
    // down instead of climbing to the canvas again for every child.
    Rect RectWithin(const Rect& parentRect) const;

    // The pivot's offset from the anchor reference point, in the parent's local units.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& position);

    // The four corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    // The screen is the world's x/y plane (a screen-space canvas ignores z).
    std::array<Vector2, 4> GetScreenCorners() const;
    // Axis-aligned bounds of the corners, in screen pixels.
    Rect screenRect() const;
    // The same for a local rectangle already known (this object's rect()).
    Rect ScreenRectOf(const Rect& localRect) const;
    // The local point over this screen point, or nothing when a zero scale flattens the
    // object to a line or a point on screen.
    std::optional<Vector2> ScreenPointToLocalPoint(const Vector2& screenPoint) const;
};

}  // namespace engine
