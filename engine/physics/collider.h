#pragma once
// Base of the box, sphere and capsule colliders. A collider is in the physics world while it
// is enabled and its object is active; it follows its transform (synced before every physics
// step and before every query). It moves with the nearest Rigidbody on its object or an
// ancestor; without one it is static.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/setting_flag.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderEntry;

class Collider : public Component {
public:
    Collider() : isTrigger(*this, false) {}
    // A copy is a new collider with the same settings, outside any world.
    Collider(const Collider& other);
    ~Collider() override;

    // A trigger reports overlaps and never pushes or is pushed.
    SettingFlag<Collider> isTrigger;

    // Centre of the shape in the object's local space. Non-finite values are
    // std::invalid_argument.
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& value);

    // The nearest Rigidbody on this object or its ancestors, if any.
    Ref<Rigidbody> attachedRigidbody() const;
    // True while the collider is part of a physics world.
    bool inWorld() const { return world_ != nullptr; }

    virtual ColliderShape shape() const = 0;

protected:
    // Subclasses call this from every setter of their shape, so the world rebuilds it.
    void ShapeChanged();
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    friend class SettingFlag<Collider>;
    // The world revisits this collider at its next sync.
    void SettingChanged();
    Vector3 center_{0, 0, 0};
    PhysicsWorld* world_ = nullptr;
    ColliderEntry* entry_ = nullptr;
    std::uint64_t physicsId_ = 0;  // stable across disable/enable, given by the world
    std::uint64_t shapeVersion_ = 0;
};

}  // namespace engine
