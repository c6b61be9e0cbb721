/*
 * Looks up a hit's body and transform through its collider at each call, so `collider` must be set
 * first.
 */
#include "engine/physics/raycast_hit.h"

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Ref<Rigidbody> RaycastHit::rigidbody() const {
    return collider->attachedRigidbody();
}

Transform& RaycastHit::transform() const {
    if (auto body = rigidbody()) return body->transform();
    return collider->transform();
}

}  // namespace engine
