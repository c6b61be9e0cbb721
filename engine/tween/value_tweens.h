#pragma once
// Tweens of a float, a 3D vector or a colour through a getter and a setter.
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/object.h"
#include "engine/core/recycled_blocks.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/value_tween_core.h"

namespace engine {

// For the builders: a value tween in the current context, bound to `target` when given; the
// target is also the tween's subject, what its getter and setter reach.
template <TweenableValue T, typename Getter, typename Setter>
Tween MakeValueTween(Getter getter, Setter setter, const T& endValue, float duration, const Object* target) {
    TweenManager& manager = TweenManager::Current();
    using Core = ValueTweenCore<T, Getter, Setter>;
    auto core = std::allocate_shared<Core>(RecyclingAllocator<Core>(), std::move(getter), std::move(setter),
                                           endValue, duration, manager.defaultEase);
    if (target) {
        core->SetTarget(*target);
        core->SetSubject(*target);
    }
    manager.Add(core);
    return Tween(std::move(core));
}

namespace tween_access {
// Engine objects are bound as the target of their tweens; plain values are not.
template <typename T>
const Object* AsTarget(T& t) {
    if constexpr (std::is_base_of_v<Object, T>)
        return &t;
    else
        return nullptr;
}
}  // namespace tween_access

template <typename Getter>
using TweenedType = std::decay_t<std::invoke_result_t<Getter&>>;

// The value type is what the getter returns: float, Vector3 or Color. The getter is read
// when the tween first runs; the setter is called on every step.
template <typename Getter, typename Setter>
requires TweenableValue<TweenedType<Getter>> && std::is_invocable_v < Setter&, const TweenedType<Getter>
& > Tween TweenTo(Getter getter, Setter setter, const TweenedType<Getter>& endValue, float duration) {
    return MakeValueTween<TweenedType<Getter>>(std::move(getter), std::move(setter), endValue, duration,
                                               nullptr);
}

}  // namespace engine
