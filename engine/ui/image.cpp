/*
 * Narrows hit testing from the rectangle to the image's shape.
 */
#include "engine/ui/image.h"

#include <algorithm>

namespace engine {
Image::~Image() = default;

bool Image::ContainsLocalPoint(const Rect& rect, const Vector2& local) const {
    if (shape == ImageShape::Rectangle) return Graphic::ContainsLocalPoint(rect, local);
    if (!(rect.width > 0) || !(rect.height > 0)) return false;
    // Scaled so the ellipse's edge lies at length 1; the check above prevents division by zero.
    // With thickness 0.25, a ring is hit from 0.75 to 1.
    const Vector2 n = (local - rect.center()) / (rect.size() * 0.5f);
    const float d2 = n.x * n.x + n.y * n.y;
    if (shape == ImageShape::Ellipse) return d2 <= 1.f;
    const float inner = 1.f - std::clamp(ringThickness, 0.f, 1.f);
    return d2 <= 1.f && d2 >= inner * inner;
}

}  // namespace engine
