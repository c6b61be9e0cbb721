#pragma once
// A filled shape in the graphic's colour, optionally textured by a named sprite.
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

// An ellipse fills the rectangle's inscribed ellipse (a circle when it is square) and is
// hit only inside it.
enum class ImageShape { Rectangle, Ellipse };

class Image final : public Graphic {
public:
    Image() = default;
    ~Image() override;

    ImageShape shape = ImageShape::Rectangle;
    // Name of the sprite to draw; empty draws the plain colour.
    std::string sprite;

protected:
    bool ContainsLocalPoint(const Rect& rect, const Vector2& local) const override;
};

}  // namespace engine
