#pragma once
#include "engine/core/math.h"

namespace engine {

// A half-line; direction is kept normalized.
struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};

    Ray() = default;
    Ray(const Vector3& o, const Vector3& d)
        : origin(o), direction(glm::length(d) > 0 ? glm::normalize(d) : kForward) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
