/*
 * Makes the crowd components available to content files, pairing each key with the member it
 * fills. What the components find or connect for themselves at run time has no key.
 */
#include "game/crowd/crowd_content_types.h"

#include <mutex>

#include "engine/content/component_schema.h"
#include "game/crowd/alice_striker.h"
#include "game/crowd/ass_collision_observable.h"
#include "game/crowd/renderers_aggregator.h"
#include "game/crowd/sphere_cast_object_detector.h"

void RegisterCrowdContentTypes() {
    static std::once_flag once;
    // Repeated calls do nothing once the first has completed, so callers need not coordinate.
    std::call_once(once, [] {
        using engine::content::Register;
        Register<SphereCastObjectDetector>("SphereCastObjectDetector")
            .Field("ConeCastOrigin", &SphereCastObjectDetector::ConeCastOrigin)
            .Field("ConeAngle", &SphereCastObjectDetector::ConeAngle)
            .Field("ConeDistance", &SphereCastObjectDetector::ConeDistance)
            .Field("ConeDistanceMinThreshold", &SphereCastObjectDetector::ConeDistanceMinThreshold);
        Register<RenderersAggregator>("RenderersAggregator")
            .Field("simpleRenderersList", &RenderersAggregator::simpleRenderersList)
            .Field("skinnedMeshRenderer", &RenderersAggregator::skinnedMeshRenderer)
            .Field("CollisionColor", &RenderersAggregator::CollisionColor);
        // No fields: the layer and names it tests are constants, and handlers join OnBadHit from
        // code.
        Register<AliceStriker>("AliceStriker");
        // aliceStriker has no key because Awake looks the striker up by object name and then
        // subscribes to it.
        Register<AssCollisionObservable>("AssCollisionObservable")
            .Field("thisAlice", &AssCollisionObservable::thisAlice)
            .Field("assSphereCollider", &AssCollisionObservable::assSphereCollider)
            .Field("heartParticleSystem", &AssCollisionObservable::heartParticleSystem)
            .Field("brokenHeartParticleSystem", &AssCollisionObservable::brokenHeartParticleSystem)
            .Field("isRed", &AssCollisionObservable::isRed);
    });
}
