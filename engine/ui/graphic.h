#pragma once
// Base of everything a canvas draws. Its area is its RectTransform's rectangle as placed on
// screen by the Transform (size x lossy scale); a zero scale leaves no area.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/rect.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    ~Graphic() override;

    Color color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }

    // Whether hit tests see this graphic. One that is skipped does not block those below it.
    bool raycastTarget = true;

    // On the same object; empty when the object has none, and then the graphic has no area.
    Ref<RectTransform> rectTransform() const;
    // The nearest canvas above (or on) this object; empty when the graphic is outside any.
    Ref<Canvas> canvas() const;

    // Whether this screen point (pixels) falls on the graphic's shape. Looks only at the
    // geometry, not at activity or raycastTarget.
    bool ContainsScreenPoint(const Vector2& screenPoint) const;

protected:
    Graphic() = default;
    void Awake() override;
    // `local` is in the RectTransform's local space; `rect` is its rectangle there.
    virtual bool ContainsLocalPoint(const Rect& rect, const Vector2& local) const;

private:
    Color color_ = Color::White();
};

}  // namespace engine
