#pragma once
// A filled shape in the graphic's colour, optionally textured by a named sprite.
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

// An ellipse fills the rectangle's inscribed ellipse (a circle when it is square) and is
// hit only inside it. A ring is that ellipse's outer band, `ringThickness` of its half-size
// wide, and is hit only on the band: what lies inside it shows through.
enum class ImageShape { Rectangle, Ellipse, Ring };

class Image final : public Graphic {
public:
    Image() = default;
    ~Image() override;

    ImageShape shape = ImageShape::Rectangle;
    // A ring's band as a fraction of the half-size, 0 to 1 (1 fills the ellipse).
    float ringThickness = 0.25f;
    // Name of the sprite to draw; empty draws the plain colour.
    std::string sprite;

protected:
    bool ContainsLocalPoint(const Rect& rect, const Vector2& local) const override;
};

}  // namespace engine
