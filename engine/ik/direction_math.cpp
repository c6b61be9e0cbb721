/*
 * Turns raw offsets into unit directions and rotations, with a defined result where plain
 * normalising would divide by zero.
 */
#include "engine/ik/direction_math.h"

#include <cmath>

namespace engine {

Vector3 NormalizedOr(const Vector3& v, const Vector3& fallback) {
    const float len = glm::length(v);
    // The negated comparison sends a NaN length to the fallback too.
    if (!(len > kIkTiny) || !std::isfinite(len)) return fallback;
    return v / len;
}

Vector3 AnyPerpendicular(const Vector3& axis) {
    // Cross with whichever world axis is furthest from parallel.
    const Vector3 other = std::abs(axis.x) < 0.9f ? kRight : kUp;
    return glm::normalize(glm::cross(axis, other));
}

Quaternion RotationBetween(const Vector3& from, const Vector3& to) {
    const float d = glm::clamp(glm::dot(from, to), -1.f, 1.f);
    if (d > 1.f - 1e-7f) return IdentityRotation();
    // Near a half turn both the cross product and 1 + d approach zero, so the axis is picked
    // separately.
    if (d < -1.f + 1e-6f) return glm::angleAxis(glm::pi<float>(), AnyPerpendicular(from));
    const Vector3 c = glm::cross(from, to);
    // Half-angle form: (1 + cos, sin * axis) normalised.
    return glm::normalize(Quaternion(1.f + d, c.x, c.y, c.z));
}

}  // namespace engine
