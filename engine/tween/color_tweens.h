#pragma once
// Colour and alpha tweens of anything with a colour: a UI graphic (`color()` with
// `SetColor(Color)`), a material (a public `color` member) or a renderer (`material()`
// giving its own material, whose colour is tweened). Alpha tweens write alpha alone and
// keep whatever red, green and blue the object has at each step. Engine objects are bound
// as the tween's target.
#include "engine/core/math.h"
#include "engine/tween/tween.h"
#include "engine/tween/value_tweens.h"

namespace engine {

template <typename T>
concept HasColor = requires(T& t, const Color& c) {
    { t.color() } -> std::convertible_to<Color>;
    t.SetColor(c);
}
|| requires(T& t) {
    { t.color } -> std::convertible_to<Color>;
}
|| requires(T& t) {
    { t.material()->color } -> std::convertible_to<Color>;
};

namespace tween_access {

template <HasColor T>
Color ColorOf(T& t) {
    if constexpr (requires { t.SetColor(Color{}); })
        return t.color();
    else if constexpr (requires { t.color; })
        return t.color;
    else
        return t.material()->color;
}

template <HasColor T>
void SetColorOf(T& t, const Color& c) {
    if constexpr (requires { t.SetColor(c); })
        t.SetColor(c);
    else if constexpr (requires { t.color; })
        t.color = c;
    else
        t.material()->color = c;
}

}  // namespace tween_access

template <HasColor T>
Tween TweenColor(T& target, const Color& end, float duration) {
    T* t = &target;
    return MakeValueTween<Color>([t] { return tween_access::ColorOf(*t); },
                                 [t](const Color& c) { tween_access::SetColorOf(*t, c); }, end, duration,
                                 tween_access::AsTarget(target));
}

template <HasColor T>
Tween TweenAlpha(T& target, float endAlpha, float duration) {
    T* t = &target;
    return MakeValueTween<float>([t] { return tween_access::ColorOf(*t).a; },
                                 [t](float a) {
                                     Color c = tween_access::ColorOf(*t);
                                     c.a = a;
                                     tween_access::SetColorOf(*t, c);
                                 },
                                 endAlpha, duration, tween_access::AsTarget(target));
}

}  // namespace engine
