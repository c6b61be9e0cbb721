#pragma once
// What a contact enter or exit tells one of the two objects about the other.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/contact_point.h"

namespace engine {

class Collider;
class Rigidbody;

struct Collision {
    Ref<Collider> collider;      // the other collider
    Ref<GameObject> gameObject;  // the other collider's object
    Ref<Rigidbody> rigidbody;    // the other collider's body; empty for a static collider
    // On enter, the touching points (at least one); on exit, none.
    std::vector<ContactPoint> contacts;
    // This object's velocity minus the other's; on enter, as they were before the step
    // that made them touch.
    Vector3 relativeVelocity{0, 0, 0};
    // Total impulse the step's contact resolution applied to this object (zero on exit and
    // for pairs that do not push each other).
    Vector3 impulse{0, 0, 0};

    int contactCount() const { return static_cast<int>(contacts.size()); }
    // std::out_of_range for a bad index.
    const ContactPoint& GetContact(int index) const;
    Transform& transform() const { return gameObject->transform(); }
};

}  // namespace engine
