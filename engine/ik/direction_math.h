#pragma once
// Small direction helpers the limb solver leans on; each stays finite for any input.
#include "engine/core/math.h"

namespace engine {

// Lengths below this count as zero: bones, offsets and hint directions.
inline constexpr float kIkTiny = 1e-5f;

// `v` scaled to unit length, or `fallback` when `v` is (nearly) zero or not finite.
Vector3 NormalizedOr(const Vector3& v, const Vector3& fallback);
// Some unit vector at right angles to the unit vector `axis`.
Vector3 AnyPerpendicular(const Vector3& axis);
// The shortest rotation that turns unit vector `from` onto unit vector `to`; a half turn
// about some perpendicular when they are opposite.
Quaternion RotationBetween(const Vector3& from, const Vector3& to);

}  // namespace engine
