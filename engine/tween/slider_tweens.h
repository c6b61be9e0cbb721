#pragma once
// Value tweens of a slider, or anything with `value()` and `SetValue(float)`; the object
// keeps the value in its own range as it is set.
#include "engine/tween/tween.h"
#include "engine/tween/value_tweens.h"

namespace engine {

template <typename T>
concept HasFloatValue = requires(T& t, float v) {
    { t.value() } -> std::convertible_to<float>;
    t.SetValue(v);
};

template <HasFloatValue T>
Tween TweenValue(T& target, float end, float duration) {
    T* t = &target;
    return MakeValueTween<float>([t] { return static_cast<float>(t->value()); },
                                 [t](float v) { t->SetValue(v); }, end, duration,
                                 tween_access::AsTarget(target));
}

}  // namespace engine
