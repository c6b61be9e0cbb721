#pragma once
// A bar whose value stays within [minValue, maxValue]. When the minimum is above the
// maximum the minimum wins: the value is the minimum (and normalizedValue is 0). Changing a
// bound clamps the value again. onValueChanged is raised whenever the stored value changes,
// by a set or by a bound. The optional fill follows the value along the slider's direction
// by its anchors. Display only: the pointer does not drag it.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Component {
public:
    Slider() = default;
    ~Slider() override;

    // Every setter throws std::invalid_argument for a value that is not finite.
    float minValue() const { return minValue_; }
    void SetMinValue(float value);
    float maxValue() const { return maxValue_; }
    void SetMaxValue(float value);
    float value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // Rounds the value to the nearest whole number (then clamps, so fractional bounds
    // can still hold it on a bound).
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool value);
    // (value - min) / (max - min), 0 for an empty or inverted range.
    float normalizedValue() const;
    void SetNormalizedValue(float value);

    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Event<float> onValueChanged;

    // Puts the fill's anchors where the value is; runs after every change and at enable.
    void UpdateVisuals();

protected:
    void OnEnable() override;

private:
    float Clamp(float value) const;
    void Set(float value, bool notify);

    float minValue_ = 0.f;
    float maxValue_ = 1.f;
    float value_ = 0.f;
    bool wholeNumbers_ = false;
};

}  // namespace engine
