#pragma once
// The physics world of one engine context, run by Bullet. It steps once per fixed step
// (FramePhase::PhysicsStep): colliders and bodies are synced from their transforms, the world
// is simulated, dynamic bodies write their poses back, then trigger and contact enter/exit
// events go to the components of both objects.
//
// Which pairs interact: layers switched off in the collision matrix never touch. Otherwise a
// pair is tested when at least one side has a Rigidbody (kinematic included): two static
// colliders, or a static trigger and a static collider, never report. Triggers report trigger
// enter/exit; other pairs report contact enter/exit and push each other when one side is a
// dynamic body. Colliders of the same body never meet.
//
// A contact ends, with an exit event at the next step, when the shapes part or when a
// collider leaves the world because it was disabled or its object deactivated. When either
// collider is destroyed the pair ends silently: the destroyed one can no longer be named.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/ray.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/query_trigger_interaction.h"
#include "engine/physics/raycast_hit.h"

class btCollisionObject;
class btCollisionShape;
class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class Rigidbody;
struct PhysicsWorldImpl;

class PhysicsWorld final : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // (0, -9.81, 0) by default. Non-finite values are std::invalid_argument.
    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& value);

    // All pairs of layers collide by default. Layers outside 0..31 are std::out_of_range.
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    bool LayersCollide(int layer1, int layer2) const;

    // Whether casts report triggers when they ask for QueryTriggerInteraction::UseGlobal.
    bool queriesHitTriggers = true;

    // One physics step of `seconds`: sync, simulate, write back, deliver events. The frame
    // loop calls it with the fixed step. Calling it from inside a step is std::logic_error.
    void Simulate(float seconds);
    // Pushes moved transforms and changed collider settings into the world now. Casts do
    // this themselves.
    void SyncTransforms();

    // Casts. A distance of +infinity is unlimited; negative or NaN distances, negative or
    // non-finite radii and non-finite origins are std::invalid_argument. Colliders that
    // the ray starts inside (or that overlap the sphere at its start) are not reported.
    // The closest hit wins; equal distances go to the collider that joined the world first.
    bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, LayerMask layerMask,
                 QueryTriggerInteraction triggers);
    // Every collider on the way, nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask,
                                       QueryTriggerInteraction triggers);
    // A radius of 0 is a ray cast.
    bool SphereCast(const Ray& ray, float radius, RaycastHit* hit, float maxDistance, LayerMask layerMask,
                    QueryTriggerInteraction triggers);
    std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance,
                                          LayerMask layerMask, QueryTriggerInteraction triggers);

    // For tests and tools: what is in the world now.
    std::size_t colliderCount() const;
    std::size_t bodyCount() const;
    // For tools that copy the Bullet world itself (the physics floor benchmark); game code
    // never needs these. Which body an object of that world moves with (null for a static
    // one, opaque) and whether it pairs at all, as the world's pair filter sees them; and the
    // layer of one of its primitive shapes (-1 for any other shape).
    btDiscreteDynamicsWorld& bulletWorld();
    struct BulletObjectFacts {
        const void* body = nullptr;
        bool paired = false;
    };
    BulletObjectFacts FactsOf(const btCollisionObject& object) const;
    int LayerOf(const btCollisionShape& shape) const;
    bool simulating() const { return simulating_; }

private:
    friend class Collider;
    friend class Rigidbody;
    friend struct PhysicsWorldImpl;
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Unpark(const Collider& collider);

    Engine& engine_;
    Engine::HookId hook_ = 0;
    EventHandlerId loadedHandler_ = 0;
    EventHandlerId heldHandler_ = 0;
    Vector3 gravity_{0, -9.81f, 0};
    std::uint32_t matrix_[32];
    bool matrixChanged_ = false;
    bool simulating_ = false;
    std::uint64_t nextId_ = 0;
    std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace engine
