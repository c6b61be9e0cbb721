#include "game/dance/limb_mark.h"

#include <string>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/dance/limb_symbol.h"

namespace {

const engine::Color kInk{0.1f, 0.06f, 0.19f, 1.f};  // the dark lines and the pupil
const engine::Color kLight{1.f, 1.f, 1.f, 1.f};
// How far a symbol part's dark edge reaches past it, in the symbol's unit square.
constexpr float kSymbolEdge = 0.09f;

// A child filling the fraction `box` of its parent's rectangle, whatever size that has.
engine::GameObject& Stretched(engine::GameObject& parent, const std::string& name, const engine::Rect& box) {
    engine::Ref<engine::GameObject> child = engine::GameObject::Create(name, &parent.transform());
    child->SetLayer(parent.layer());
    auto rect = child->AddComponent<engine::RectTransform>();
    rect->anchorMin = box.min();
    rect->anchorMax = box.max();
    rect->sizeDelta = {0, 0};
    rect->SetAnchoredPosition({0, 0});
    return *child;
}

void Paint(engine::GameObject& object, engine::ImageShape shape, const engine::Color& color,
           float ringThickness = 0.25f) {
    auto image = object.AddComponent<engine::Image>();
    image->shape = shape;
    image->ringThickness = ringThickness;
    image->SetColor(color);
    // Only the marker itself takes a press.
    image->raycastTarget = false;
}

engine::Rect Grown(const engine::Rect& box, float by) {
    return engine::Rect::MinMax(box.min() - engine::Vector2(by), box.max() + engine::Vector2(by));
}

engine::ImageShape ImageShapeOf(LimbSymbolPart::Shape shape) {
    return shape == LimbSymbolPart::Shape::Ellipse ? engine::ImageShape::Ellipse
                                                   : engine::ImageShape::Rectangle;
}

}  // namespace

void LimbMark::Awake() {
    auto image = GetComponent<engine::Image>();
    if (!image)
        throw engine::MissingReferenceError("LimbMark on " + gameObject().DescribeForLog() +
                                            " needs an Image: the marker whose colour it keeps");
    engine::Color hue = image->color();
    hue.a = 1.f;
    engine::GameObject& self = gameObject();
    // The dark band reaches past the marker and inside the coloured one, so the rim has a
    // dark line on either side.
    Paint(Stretched(self, "MarkEdge", engine::Rect::MinMax({-0.03f, -0.03f}, {1.03f, 1.03f})),
          engine::ImageShape::Ring, kInk, 0.3f);
    Paint(Stretched(self, "MarkRim", engine::Rect::MinMax({0, 0}, {1, 1})), engine::ImageShape::Ring, hue,
          0.2f);

    const float lo = kSymbolInset, hi = 1.f - kSymbolInset;
    engine::GameObject& symbol = Stretched(self, "MarkSymbol", engine::Rect::MinMax({lo, lo}, {hi, hi}));
    const auto parts = LimbSymbolParts(limb);
    for (const auto& part : parts)
        if (part.ink == LimbSymbolPart::Ink::Light)
            Paint(Stretched(symbol, "SymbolEdge", Grown(part.box, kSymbolEdge)), ImageShapeOf(part.shape),
                  kInk);
    for (const auto& part : parts)
        Paint(Stretched(symbol, "SymbolPart", part.box), ImageShapeOf(part.shape),
              part.ink == LimbSymbolPart::Ink::Light ? kLight : kInk);
}
