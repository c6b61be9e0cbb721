#pragma once
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Collider;

// One point of a contact, seen from one of the two colliders.
struct ContactPoint {
    Vector3 point{0, 0, 0};   // world position, midway between the two surfaces
    Vector3 normal{0, 1, 0};  // unit, from the other collider towards this one
    float separation = 0;     // distance between the surfaces; negative when they overlap
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

}  // namespace engine
