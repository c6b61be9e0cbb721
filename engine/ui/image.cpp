/*
 * Registers the image component and fits its hit test to its shape.
 */
#include "engine/ui/image.h"

#include "engine/core/component_types.h"

namespace engine {
namespace {
const bool registeredImage = (ComponentTypes::Register<Image>("Image"), true);
}  // namespace

Image::~Image() = default;

bool Image::ContainsLocalPoint(const Rect& rect, const Vector2& local) const {
    if (shape == ImageShape::Rectangle) return Graphic::ContainsLocalPoint(rect, local);
    // An empty rectangle would make the division below divide by zero.
    if (!(rect.width > 0) || !(rect.height > 0)) return false;
    // This scales the ellipse to a unit circle: in a 200 x 100 rectangle, a point 50 right of and
    // 25 above the centre becomes (0.5, 0.5), and 0.25 + 0.25 is inside.
    const Vector2 n = (local - rect.center()) / (rect.size() * 0.5f);
    return n.x * n.x + n.y * n.y <= 1.f;
}

}  // namespace engine
