#pragma once
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// What a ray or sphere cast found.
struct RaycastHit {
    Vector3 point{0, 0, 0};   // world position of the hit on the collider's surface
    Vector3 normal{0, 0, 0};  // surface normal there, unit
    float distance = 0;       // how far the ray (or the sphere's centre) travelled
    Ref<Collider> collider;

    // The collider's attached body, if any.
    Ref<Rigidbody> rigidbody() const;
    // The body's transform when the collider has a body, else the collider's own.
    Transform& transform() const;
};

}  // namespace engine
