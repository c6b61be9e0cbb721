/*
 * Converts between Euler angles, axis-angle pairs, direction vectors and quaternions. The two
 * Euler functions share one Y * X * Z composition, so changing the order in one breaks the round
 * trip with the other.
 */
#include "engine/core/math.h"

#include <cmath>

namespace engine {

Quaternion QuaternionFromEuler(const Vector3& degrees) {
    const Vector3 r = glm::radians(degrees);
    const Quaternion qx = glm::angleAxis(r.x, kRight);
    const Quaternion qy = glm::angleAxis(r.y, kUp);
    const Quaternion qz = glm::angleAxis(r.z, kForward);
    return qy * qx * qz;
}

Vector3 EulerFromQuaternion(const Quaternion& q) {
    // Inverse of Y * X * Z composition.
    const glm::mat3 m = glm::mat3_cast(q);
    const float sx = -m[2][1];
    float x = std::asin(glm::clamp(sx, -1.f, 1.f));
    float y, z;
    // Near x = ±90 degrees, Y and Z turn about the same axis and cannot be told apart, so the
    // other branch gives the whole turn to y.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    Vector3 deg = glm::degrees(Vector3(x, y, z));
    for (int i = 0; i < 3; ++i)
        if (deg[i] < 0) deg[i] += 360.f;
    return deg;
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const float len = glm::length(axis);
    if (len < 1e-12f) return IdentityRotation();
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const float len = glm::length(forward);
    if (len < 1e-12f) return IdentityRotation();
    const Vector3 f = forward / len;
    Vector3 u = up;
    // An up parallel to forward gives a zero cross product that cannot be normalized. Forward
    // (0,1,0) with kUp falls back to (0,0,-1), giving right (1,0,0).
    if (glm::length(glm::cross(u, f)) < 1e-6f) u = std::abs(f.y) < 0.99f ? kUp : Vector3(0, 0, -1);
    const Vector3 r = glm::normalize(glm::cross(u, f));
    const Vector3 realUp = glm::cross(f, r);
    glm::mat3 m(r, realUp, f);
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine
