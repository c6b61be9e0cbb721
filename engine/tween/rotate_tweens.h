#pragma once
// Rotation tweens of a transform through Euler angles in degrees (applied Z, X, Y as the
// engine does): the angles are interpolated as numbers, so 0 to 360 turns once round.
#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {

class Transform;

Tween TweenRotate(Transform& transform, const Vector3& worldEulerEnd, float duration);
Tween TweenLocalRotate(Transform& transform, const Vector3& localEulerEnd, float duration);

}  // namespace engine
