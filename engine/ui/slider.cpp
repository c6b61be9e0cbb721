/*
 * Holds a number between two bounds and shows it as the extent of a fill rectangle. Public setters
 * refuse non-finite input first, then hand over to Set, which clamps, stores, moves the fill and
 * raises the event, in that order. UpdateVisuals reads the stored value back as a share of the
 * range and writes it into the fill's anchors.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/component_types.h"
#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

const bool registeredSlider = [] {
    ComponentTypes::AddReferenceField(ComponentTypes::Register<Slider>("Slider"), &Slider::fillRect);
    return true;
}();

void RequireFinite(float v, const char* what, const Slider& s) {
    if (!std::isfinite(v))
        throw std::invalid_argument(std::string(what) + " of the slider on " +
                                    s.gameObject().DescribeForLog() + " must be finite");
}

}  // namespace

Slider::~Slider() = default;

// The outer max is applied last, so the minimum wins when the bounds are inverted. Rounding can
// leave the range, hence the second clamp: with bounds 0.2 and 2.6, 2.6 rounds to 3 and comes back
// to 2.6.
float Slider::Clamp(float v) const {
    v = std::max(minValue_, std::min(v, maxValue_));
    if (wholeNumbers_) v = std::max(minValue_, std::min(std::round(v), maxValue_));
    return v;
}

void Slider::Set(float v, bool notify) {
    const float next = Clamp(v);
    // An unchanged value raises nothing, which also ends the recursion when a handler sets the
    // same value again.
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    if (notify) Guarded(this, "onValueChanged", [&] { onValueChanged.Raise(value_); });
}

void Slider::SetValue(float v) {
    RequireFinite(v, "value", *this);
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    RequireFinite(v, "value", *this);
    Set(v, false);
}

void Slider::SetMinValue(float v) {
    RequireFinite(v, "minValue", *this);
    minValue_ = v;
    Set(value_, true);
    // Set returns early when the value still fits, yet its share of the range has moved: 5 in 0 to
    // 10 is 0.5, in 4 to 10 about 0.17.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    RequireFinite(v, "maxValue", *this);
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    if (!(maxValue_ > minValue_)) return 0.f;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float v) {
    RequireFinite(v, "normalizedValue", *this);
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(v, 0.f, 1.f));
}

void Slider::UpdateVisuals() {
    RectTransform* fill = fillRect.TryGet();
    if (!fill) return;
    const float n = normalizedValue();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    // Anchors move the fill's edges; keeping anchoredPosition keeps its offsets from them.
    const Vector2 anchored = fill->anchoredPosition();
    // At 0.25, LeftToRight spans 0 to 0.25 and RightToLeft 0.75 to 1. The other axis keeps its
    // anchors.
    fill->anchorMin[axis] = reversed ? 1.f - n : 0.f;
    fill->anchorMax[axis] = reversed ? 1.f : n;
    fill->SetAnchoredPosition(anchored);
}

void Slider::OnEnable() {
    UpdateVisuals();
}

}  // namespace engine
