/*
 * Builds each rotation tween as a Vector3 value tween that reads and writes Euler angles through
 * the transform's accessors.
 */
#include "engine/tween/rotate_tweens.h"

#include "engine/core/transform.h"
#include "engine/tween/value_tweens.h"

namespace engine {

Tween TweenRotate(Transform& transform, const Vector3& worldEulerEnd, float duration) {
    Transform* t = &transform;
    // The lambdas hold a raw pointer; passing t as the target as well is what ties the tween to
    // the transform's lifetime.
    return MakeValueTween<Vector3>([t] { return t->eulerAngles(); },
                                   [t](const Vector3& e) { t->SetEulerAngles(e); }, worldEulerEnd, duration,
                                   t);
}

Tween TweenLocalRotate(Transform& transform, const Vector3& localEulerEnd, float duration) {
    Transform* t = &transform;
    return MakeValueTween<Vector3>([t] { return t->localEulerAngles(); },
                                   [t](const Vector3& e) { t->SetLocalEulerAngles(e); }, localEulerEnd,
                                   duration, t);
}

}  // namespace engine
