/*
 * A static front for the current engine's physics world: each call finds the world again and
 * forwards to it, and no state is kept here. Settings and queries therefore act on whichever
 * engine is current at the moment of the call. The casts that take an origin and a direction go
 * through RayFrom, which rejects unusable directions before the world is queried; those that take
 * a Ray pass it on as it is.
 */
#include "engine/physics/physics.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"

namespace engine {

// Looked up on every call and not cached, so a change of the current engine takes effect at once.
PhysicsWorld& Physics::world() {
    return Engine::Current().GetSystem<PhysicsWorld>();
}

Vector3 Physics::gravity() {
    return world().gravity();
}
void Physics::SetGravity(const Vector3& value) {
    world().SetGravity(value);
}
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    world().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return world().GetIgnoreLayerCollision(layer1, layer2);
}
bool Physics::queriesHitTriggers() {
    return world().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool value) {
    // A plain public field of the world, so unlike gravity no setter runs.
    world().queriesHitTriggers = value;
}
void Physics::SyncTransforms() {
    world().SyncTransforms();
}

bool Physics::Raycast(const Ray& ray, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
    // The caller wants only a yes or no, so null goes where the next overload passes the address
    // of its hit.
    return world().Raycast(ray, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
    return world().Raycast(ray, &hit, maxDistance, layerMask, triggers);
}

namespace {
Ray RayFrom(const Vector3& origin, const Vector3& direction) {
    // Ray would quietly turn a zero or broken direction into +Z.
    const float length = glm::length(direction);
    // The finite test catches NaN and infinity, and also components whose squares overflow a
    // float: 1e20 squared is 1e40, beyond the limit of about 3.4e38. The lower bound turns away
    // near-zero vectors such as (0, 0, 1e-13).
    if (!std::isfinite(length) || length < 1e-12f)
        throw std::invalid_argument("a cast needs a finite, non-zero direction");
    // The length serves only for the test; the direction is handed to Ray unscaled.
    return Ray(origin, direction);
}
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask layerMask, QueryTriggerInteraction triggers) {
    return world().Raycast(RayFrom(origin, direction), &hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask,
                                            QueryTriggerInteraction triggers) {
    return world().RaycastAll(ray, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
    return world().SphereCast(RayFrom(origin, direction), radius, &hit, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                         LayerMask layerMask, QueryTriggerInteraction triggers) {
    // No direction check here: a Ray made from a zero direction already points along +Z, so the
    // mistake can no longer be seen.
    return world().SphereCast(ray, radius, &hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance,
                                               LayerMask layerMask, QueryTriggerInteraction triggers) {
    return world().SphereCastAll(ray, radius, maxDistance, layerMask, triggers);
}

}  // namespace engine
