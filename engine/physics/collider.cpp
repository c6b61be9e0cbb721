/*
 * Ties a collider to the physics world: enabling adds it, disabling or destruction removes it, and
 * setters in between only queue its entry for the world to revisit.
 */
#include "engine/physics/collider.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

// The world pointer, entry and id keep their defaults, so two colliders never claim one entry.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger(*this, other.isTrigger), center_(other.center_) {}

void Collider::ShapeChanged() {
    ++shapeVersion_;
    SettingChanged();
}

void Collider::SettingChanged() {
    // Relies on a set entry_ implying a set world_, which is not checked here.
    if (entry_) world_->impl_->dirtyColliders.Add(*entry_);
}

Collider::~Collider() {
    if (world_) world_->Remove(*this);
}

void Collider::SetCenter(const Vector3& value) {
    // Checked before the assignment, so a throw leaves the old centre and version.
    if (!Finite(value)) throw std::invalid_argument("a collider centre must be finite");
    center_ = value;
    ShapeChanged();
}

Ref<Rigidbody> Collider::attachedRigidbody() const {
    // Starts at its own object, so a body there wins over an ancestor's.
    for (const GameObject* g = &gameObject(); g; g = g->parentObject())
        if (auto body = g->GetComponent<Rigidbody>()) return body;
    return {};
}

void Collider::OnEnable() {
    Engine::Current().GetSystem<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

void Collider::OnDestroy() {
    // Its entry was kept for its return, which will not come.
    Engine::Current().GetSystem<PhysicsWorld>().Unpark(*this);
}

}  // namespace engine
