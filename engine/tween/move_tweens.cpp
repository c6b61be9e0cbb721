/*
 * Builds tweens that move a Transform in world space, in local space or along world z alone, each
 * from a getter, a setter, an end value and a duration. The lambdas keep a raw pointer to the
 * Transform, so it must be alive whenever they run.
 */
#include "engine/tween/move_tweens.h"

#include "engine/core/transform.h"
#include "engine/tween/value_tweens.h"

namespace engine {

Tween TweenMove(Transform& transform, const Vector3& worldEnd, float duration) {
    Transform* t = &transform;
    return MakeValueTween<Vector3>([t] { return t->position(); },
                                   [t](const Vector3& p) { t->SetPosition(p); }, worldEnd, duration, t);
}

Tween TweenLocalMove(Transform& transform, const Vector3& localEnd, float duration) {
    Transform* t = &transform;
    return MakeValueTween<Vector3>([t] { return t->localPosition(); },
                                   [t](const Vector3& p) { t->SetLocalPosition(p); }, localEnd, duration, t);
}

Tween TweenMoveZ(Transform& transform, float worldEndZ, float duration) {
    Transform* t = &transform;
    return MakeValueTween<float>([t] { return t->position().z; },
                                 [t](float z) {
                                     // Reads the position afresh at each step, so x and y changes
                                     // made elsewhere survive: z = 5 turns (1, 2, 3) into (1, 2,
                                     // 5).
                                     Vector3 p = t->position();
                                     p.z = z;
                                     t->SetPosition(p);
                                 },
                                 worldEndZ, duration, t);
}

}  // namespace engine
