/*
 * Ties the names that content files use for colliders, rigid bodies and compound bodies to the
 * component types, and each named field to a getter and a setter. The box, sphere and capsule pass
 * through one helper for the fields they share, then add their own sizes in the same chain.
 * Nothing is registered until the function at the end is called, so that has to happen before
 * content naming these types is read.
 */
#include "engine/physics/physics_content_types.h"

#include <mutex>

#include "engine/content/component_schema.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/compound_body.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

namespace {

template <typename C>
content::Registration<C>& ColliderFields(content::Registration<C>& r) {
    return r
        .template Property<bool>(
            "isTrigger", [](const Collider& c) { return static_cast<bool>(c.isTrigger); },
            [](Collider& c, bool value) { c.isTrigger = value; })
        .template Property<Vector3>("center", &Collider::center, &Collider::SetCenter);
}

}  // namespace

void RegisterPhysicsContentTypes() {
    static std::once_flag once;
    // Later calls do nothing, and a call made meanwhile on another thread waits for the first to
    // finish. If a registration throws, the flag stays unset and the next call runs the whole list
    // again.
    std::call_once(once, [] {
        using content::Register;
        // The base, so that a reference may name {"component": "Collider"} whatever the shape.
        Register<Collider>("Collider");
        // Kept in a variable because ColliderFields takes a non-const reference, which does not
        // bind to a temporary.
        auto box = Register<BoxCollider>("BoxCollider");
        ColliderFields(box).Property<Vector3>("size", &BoxCollider::size, &BoxCollider::SetSize);
        auto sphere = Register<SphereCollider>("SphereCollider");
        ColliderFields(sphere).Property<float>("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
        auto capsule = Register<CapsuleCollider>("CapsuleCollider");
        ColliderFields(capsule)
            .Property<float>("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius)
            .Property<float>("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight)
            .Property<int>("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
        Register<Rigidbody>("Rigidbody")
            .Property<float>("mass", &Rigidbody::mass, &Rigidbody::SetMass)
            .Property<float>("drag", &Rigidbody::drag, &Rigidbody::SetDrag)
            .Property<float>("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag)
            .Property<bool>(
                "useGravity", [](const Rigidbody& b) { return static_cast<bool>(b.useGravity); },
                [](Rigidbody& b, bool value) { b.useGravity = value; })
            .Property<bool>("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic);
        Register<CompoundBody>("CompoundBody");
    });
}

}  // namespace engine
