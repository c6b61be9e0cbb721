/*
 * Checks and stores what game code asks of a body, and marks the body for the physics world to
 * pick up. Setters refuse bad values before changing anything, then call SettingChanged. Forces
 * and move targets wait in fields, while impulses go straight into the velocity. Enabling,
 * disabling and merging decide whether the world holds the body.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

namespace {

bool AllFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void RequireFinite(const Vector3& v, const char* what) {
    if (!AllFinite(v)) throw std::invalid_argument(std::string(what) + " must be finite");
}

}  // namespace

// The flag refers to its owner, so it is built anew for this body from the other's value.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      useGravity(*this, other.useGravity),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      isKinematic_(other.isKinematic_) {}

Rigidbody::~Rigidbody() {
    if (world_) world_->Remove(*this);
}

void Rigidbody::SettingChanged() {
    // Outside a world there is no entry, and the new value is simply kept.
    if (entry_) world_->impl_->Touch(*entry_);
}

void Rigidbody::SetMass(float value) {
    // NaN passes a plain `<= 0` test, hence the separate finite check.
    if (!std::isfinite(value) || value <= 0)
        throw std::invalid_argument("a rigid body's mass must be finite and more than 0");
    mass_ = value;
    SettingChanged();
}

void Rigidbody::SetDrag(float value) {
    if (!std::isfinite(value) || value < 0)
        throw std::invalid_argument("drag must be finite and not negative");
    drag_ = value;
}

void Rigidbody::SetAngularDrag(float value) {
    if (!std::isfinite(value) || value < 0)
        throw std::invalid_argument("angular drag must be finite and not negative");
    angularDrag_ = value;
}

void Rigidbody::SetIsKinematic(bool value) {
    // Writing the same value again must not stop a moving body.
    if (value == isKinematic_) return;
    isKinematic_ = value;
    // Either way the body starts still: a kinematic body's velocity only described its last
    // motion, and a body turned kinematic stops.
    velocity_ = angularVelocity_ = pendingForce_ = Vector3(0, 0, 0);
    SettingChanged();
}

void Rigidbody::SetVelocity(const Vector3& value) {
    RequireFinite(value, "a velocity");
    if (!isKinematic_) velocity_ = value;
    SettingChanged();
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    RequireFinite(value, "an angular velocity");
    if (!isKinematic_) angularVelocity_ = value;
    SettingChanged();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    RequireFinite(force, "a force");
    if (isKinematic_) return;
    // With mass 2 and a vector of (4, 0, 0), Force adds 4 to the pending force, Acceleration 8,
    // Impulse 2 to the velocity and VelocityChange 4. The mass is the one at the time of the call.
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            pendingForce_ += force * mass_;
            break;
        case ForceMode::Impulse:
            velocity_ += force / mass_;
            break;
        case ForceMode::VelocityChange:
            velocity_ += force;
            break;
    }
    SettingChanged();
}

void Rigidbody::MovePosition(const Vector3& worldPosition) {
    RequireFinite(worldPosition, "a position");
    // A later call before the step replaces the earlier target.
    movePosition_ = worldPosition;
    SettingChanged();
}

void Rigidbody::MoveRotation(const Quaternion& worldRotation) {
    // A quaternion of almost no length has no direction to normalise, so it is refused.
    const Vector4 q(worldRotation.x, worldRotation.y, worldRotation.z, worldRotation.w);
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w) ||
        glm::length(q) < 1e-6f)
        throw std::invalid_argument("a rotation must be finite and not zero");
    moveRotation_ = glm::normalize(worldRotation);
    SettingChanged();
}

void Rigidbody::SetMerged(bool value) {
    if (value == merged_) return;
    merged_ = value;
    if (merged_) {
        // Leaving by this path also drops velocities, pending force and move targets.
        OnDisable();
    } else if (isActiveAndEnabled()) {
        Engine::Current().GetSystem<PhysicsWorld>().Add(*this);
    }
}

void Rigidbody::OnEnable() {
    // A body merged while inactive stays out here; SetMerged adds it once it is unmerged and
    // active.
    if (!merged_) Engine::Current().GetSystem<PhysicsWorld>().Add(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Remove(*this);
    // A body that leaves the world comes back at rest.
    velocity_ = angularVelocity_ = pendingForce_ = Vector3(0, 0, 0);
    movePosition_.reset();
    moveRotation_.reset();
}

}  // namespace engine
