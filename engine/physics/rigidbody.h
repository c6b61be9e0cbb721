#pragma once
// A body that the physics world moves (dynamic) or that game code moves and that pushes
// dynamic bodies (kinematic). Its colliders are those on its object and on descendants
// without a Rigidbody of their own. The body rotates about its object's origin.
//
// Between physics steps the component holds the body's state: velocities set or changed
// here take effect at the next step, and reading them back gives what was set. After each
// step a dynamic body writes its pose to its transform; a transform moved by game code
// teleports the body (velocity kept). A kinematic body follows its transform and
// MovePosition/MoveRotation targets, with the velocity of that motion.
#include <cstdint>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/force_mode.h"
#include "engine/physics/setting_flag.h"

namespace engine {

class PhysicsWorld;
struct BodyEntry;

class Rigidbody final : public Component {
public:
    Rigidbody() : useGravity(*this, true) {}
    // A copy has the same settings, is at rest and outside any world.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    SettingFlag<Rigidbody> useGravity;

    // Kilograms, more than 0; anything else is std::invalid_argument.
    float mass() const { return mass_; }
    void SetMass(float value);
    // Velocity damping per second (0 = none): v *= 1 / (1 + drag * dt) each step.
    float drag() const { return drag_; }
    void SetDrag(float value);  // negative or non-finite: std::invalid_argument
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float value);

    // A kinematic body is not moved by forces, gravity or contacts. Turning a body
    // kinematic stops it.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);

    // World units per second. On a kinematic body, the velocity of its last motion;
    // setting it has no effect there.
    Vector3 velocity() const { return velocity_; }
    void SetVelocity(const Vector3& value);  // non-finite: std::invalid_argument
    // Radians per second about each world axis.
    Vector3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const Vector3& value);

    // Ignored on kinematic bodies. Non-finite vectors are std::invalid_argument.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

    // Where the body goes at the next physics step: a kinematic body sweeps there, pushing
    // what is in the way; a dynamic one is teleported.
    void MovePosition(const Vector3& worldPosition);
    void MoveRotation(const Quaternion& worldRotation);

    // True while the body is part of a physics world.
    bool inWorld() const { return world_ != nullptr; }
    // While merged (by a CompoundBody above it) the body is out of the world and its
    // colliders move with the next body above, as children of that body's compound.
    bool merged() const { return merged_; }
    // A dynamic body that has rested for a while sleeps until something moves it (see
    // docs/engine/physics.md); a kinematic one, or one outside a world, never sleeps.
    bool IsSleeping() const;

    // No enabled flag: a body is in the world while its object is active.
    bool hasEnabledFlag() const override { return false; }
    std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<Rigidbody>(*this); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    friend class SettingFlag<Rigidbody>;
    friend class CompoundBody;
    // Out of the world while merged; back, at rest, where its transform is once not.
    void SetMerged(bool value);
    // The world visits this body at its next sync and step.
    void SettingChanged();
    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool isKinematic_ = false;
    bool merged_ = false;
    Vector3 velocity_{0, 0, 0};
    Vector3 angularVelocity_{0, 0, 0};
    Vector3 pendingForce_{0, 0, 0};  // newtons for the next step
    std::optional<Vector3> movePosition_;
    std::optional<Quaternion> moveRotation_;
    PhysicsWorld* world_ = nullptr;
    BodyEntry* entry_ = nullptr;
    std::uint64_t physicsId_ = 0;
};

}  // namespace engine
