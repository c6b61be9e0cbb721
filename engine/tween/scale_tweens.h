#pragma once
// Local scale tweens of anything with a local scale: a Transform, or a UI rect transform
// (either `localScale()` with `SetLocalScale(Vector3)`, or a public `localScale` member).
// Objects are bound as targets, so destroying them kills the tween.
#include <type_traits>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/tween/value_tweens.h"

namespace engine {

template <typename T>
concept HasLocalScale = requires(T& t, const Vector3& v) {
    { t.localScale() } -> std::convertible_to<Vector3>;
    t.SetLocalScale(v);
}
|| requires(T& t) {
    { t.localScale } -> std::convertible_to<Vector3>;
};

namespace tween_access {

template <HasLocalScale T>
Vector3 LocalScale(T& t) {
    if constexpr (requires { t.SetLocalScale(Vector3{}); })
        return t.localScale();
    else
        return t.localScale;
}

template <HasLocalScale T>
void SetLocalScale(T& t, const Vector3& s) {
    if constexpr (requires { t.SetLocalScale(s); })
        t.SetLocalScale(s);
    else
        t.localScale = s;
}

// A tween of one axis of the local scale; the other axes are read fresh on every step.
template <HasLocalScale T>
Tween LocalScaleAxis(T& target, int axis, float end, float duration) {
    T* t = &target;
    return MakeValueTween<float>([t, axis] { return LocalScale(*t)[axis]; },
                                 [t, axis](float v) {
                                     Vector3 s = LocalScale(*t);
                                     s[axis] = v;
                                     SetLocalScale(*t, s);
                                 },
                                 end, duration, AsTarget(target));
}

}  // namespace tween_access

template <HasLocalScale T>
Tween TweenLocalScale(T& target, const Vector3& end, float duration) {
    T* t = &target;
    return MakeValueTween<Vector3>([t] { return tween_access::LocalScale(*t); },
                                   [t](const Vector3& s) { tween_access::SetLocalScale(*t, s); }, end,
                                   duration, tween_access::AsTarget(target));
}

// The same end on all three axes.
template <HasLocalScale T>
Tween TweenLocalScale(T& target, float uniformEnd, float duration) {
    return TweenLocalScale(target, Vector3(uniformEnd), duration);
}

template <HasLocalScale T>
Tween TweenLocalScaleX(T& target, float end, float duration) {
    return tween_access::LocalScaleAxis(target, 0, end, duration);
}
template <HasLocalScale T>
Tween TweenLocalScaleY(T& target, float end, float duration) {
    return tween_access::LocalScaleAxis(target, 1, end, duration);
}
template <HasLocalScale T>
Tween TweenLocalScaleZ(T& target, float end, float duration) {
    return tween_access::LocalScaleAxis(target, 2, end, duration);
}

}  // namespace engine
