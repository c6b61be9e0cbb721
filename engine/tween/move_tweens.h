#pragma once
// Position tweens of a transform; each is bound to the transform.
#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {

class Transform;

Tween TweenMove(Transform& transform, const Vector3& worldEnd, float duration);
Tween TweenLocalMove(Transform& transform, const Vector3& localEnd, float duration);
// World Z alone: the other axes stay free for whatever else moves the object.
Tween TweenMoveZ(Transform& transform, float worldEndZ, float duration);

}  // namespace engine
