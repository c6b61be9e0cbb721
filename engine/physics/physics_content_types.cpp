#include "engine/physics/physics_content_types.h"

#include <mutex>

#include "engine/content/component_schema.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/layer_mask_codec.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

namespace {

template <typename C>
content::Registration<C> ColliderType(const char* name) {
    auto r = content::Register<C>(name);
    r.Field("isTrigger", &C::isTrigger).template Property<Vector3>("center", &C::center, &C::SetCenter);
    return r;
}

}  // namespace

void RegisterPhysicsContentTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        ColliderType<BoxCollider>("BoxCollider").Property<Vector3>("size", &BoxCollider::size, &BoxCollider::SetSize);
        ColliderType<SphereCollider>("SphereCollider")
            .Property<float>("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
        ColliderType<CapsuleCollider>("CapsuleCollider")
            .Property<float>("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius)
            .Property<float>("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight)
            .Property<int>("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
        content::Register<Rigidbody>("Rigidbody")
            .Field("useGravity", &Rigidbody::useGravity)
            .Property<float>("mass", &Rigidbody::mass, &Rigidbody::SetMass)
            .Property<float>("drag", &Rigidbody::drag, &Rigidbody::SetDrag)
            .Property<float>("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag)
            .Property<bool>("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic);
    });
}

}  // namespace engine
