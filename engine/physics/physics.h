/*
 * Gives game code one set of static calls and constants; the class declares no settings of its
 * own. PhysicsWorld is only forward-declared here, so a caller that uses what world() returns
 * needs that class's own header. Casts come as a thin ray or a swept sphere, each with a form that
 * reports one hit through a bool and a form that returns a list. All of them share the same
 * optional tail of distance, layer mask and trigger choice.
 */
#pragma once
// Static access to the physics world of the current engine context, for game code.
#include <limits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ray.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/query_trigger_interaction.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class PhysicsWorld;

class Physics {
public:
    // PhysicsWorld's casts accept infinity: ReachWithin cuts it to a finite segment before Bullet
    // sees it.
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Every layer but 2 ("Ignore Raycast"): what casts test unless given a mask.
    static constexpr LayerMask kDefaultRaycastLayers = LayerMask(~(1 << 2));
    // -1 has every bit set, so unlike the default mask this one includes layer 2.
    static constexpr LayerMask kAllLayers = LayerMask(-1);

    // The current context's world (made on first use). std::logic_error without a context.
    static PhysicsWorld& world();

    static Vector3 gravity();
    static void SetGravity(const Vector3& value);
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Casts fall back on this value only when their trigger argument is UseGlobal.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    // PhysicsWorld's casts sync on their own first, so a cast made right after moving a transform
    // needs no call to this.
    static void SyncTransforms();

    static bool Raycast(const Ray& ray, float maxDistance = kInfinity,
                        LayerMask layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        LayerMask layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A zero direction is std::invalid_argument.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, LayerMask layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = kInfinity, LayerMask layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The radius comes before the direction here, but after the ray in the next overload.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, LayerMask layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = kInfinity,
                           LayerMask layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(
        const Ray& ray, float radius, float maxDistance = kInfinity,
        LayerMask layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine
