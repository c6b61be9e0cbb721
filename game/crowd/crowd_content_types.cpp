/*
 * Ties the type and field names used in content files to the crowd component classes and to
 * pointers to their public members. A single function makes all the registrations behind a once
 * flag, one chain per type with a Field call for each member that content may set. State that the
 * components build up while running, such as spawn counters and event handler ids, is left out.
 */
#include "game/crowd/crowd_content_types.h"

#include <mutex>

#include "engine/content/component_schema.h"
#include "game/crowd/alice_pusher.h"
#include "game/crowd/alice_spawner.h"
#include "game/crowd/alice_striker.h"
#include "game/crowd/ass_collision_observable.h"
#include "game/crowd/ass_hit_controller.h"
#include "game/crowd/ass_shaker.h"
#include "game/crowd/on_contact_enterer.h"
#include "game/crowd/on_contact_impulser.h"
#include "game/crowd/random_dance_area_creator.h"
#include "game/crowd/renderers_aggregator.h"
#include "game/crowd/sphere_cast_object_detector.h"
#include "game/crowd/temp_alice_spawner_settings.h"
#include "game/dance/sub_level_view.h"

void RegisterCrowdContentTypes() {
    static std::once_flag once;
    // Concurrent callers wait here until the first has finished, so the types are registered
    // whenever this function returns normally. If a registration throws, the flag stays unset and
    // the next call starts again from the first type.
    std::call_once(once, [] {
        using engine::content::Register;
        // The strings are separate from the C++ names: renaming a member leaves its string, and so
        // existing content, untouched.
        Register<SphereCastObjectDetector>("SphereCastObjectDetector")
            .Field("ConeCastOrigin", &SphereCastObjectDetector::ConeCastOrigin)
            .Field("ConeAngle", &SphereCastObjectDetector::ConeAngle)
            .Field("ConeDistance", &SphereCastObjectDetector::ConeDistance)
            .Field("ConeDistanceMinThreshold", &SphereCastObjectDetector::ConeDistanceMinThreshold);
        Register<RenderersAggregator>("RenderersAggregator")
            .Field("simpleRenderersList", &RenderersAggregator::simpleRenderersList)
            .Field("skinnedMeshRenderer", &RenderersAggregator::skinnedMeshRenderer)
            .Field("CollisionColor", &RenderersAggregator::CollisionColor);
        Register<AliceStriker>("AliceStriker");
        // The striker reference has no field because Awake looks it up by object name. An isRed
        // set to true in content holds hearts back until a shadow dancer's striker ends a contact
        // with this collider.
        Register<AssCollisionObservable>("AssCollisionObservable")
            .Field("thisAlice", &AssCollisionObservable::thisAlice)
            .Field("assSphereCollider", &AssCollisionObservable::assSphereCollider)
            .Field("heartParticleSystem", &AssCollisionObservable::heartParticleSystem)
            .Field("brokenHeartParticleSystem", &AssCollisionObservable::brokenHeartParticleSystem)
            .Field("isRed", &AssCollisionObservable::isRed);
        // AliceRotationSpeed is applied once per fixed step, not per second: a value of 2 turns a
        // dancer 20 degrees in ten steps. AliceCopiesNumber is both the pool's fill count and the
        // cap on spawns.
        Register<TempAliceSpawnerSettings>("TempAliceSpawnerSettings")
            .Field("AliceRotationSpeed", &TempAliceSpawnerSettings::AliceRotationSpeed)
            .Field("AliceCopiesNumber", &TempAliceSpawnerSettings::AliceCopiesNumber)
            .Field("AliceSpawnProbability", &TempAliceSpawnerSettings::AliceSpawnProbability);
        Register<AliceSpawner>("AliceSpawner")
            .Field("_tempAliceSpawnerSettings", &AliceSpawner::_tempAliceSpawnerSettings)
            .Field("_axisPoint", &AliceSpawner::_axisPoint)
            .Field("_lookAtTarget", &AliceSpawner::_lookAtTarget)
            .Field("_aliceSample", &AliceSpawner::_aliceSample)
            .Field("_spawnIntervalInSeconds", &AliceSpawner::_spawnIntervalInSeconds);
        // The sublevel named here must carry a Forwarder, or the pusher's Start throws
        // MissingReferenceError.
        Register<AlicePusher>("AlicePusher")
            .Field("SublevelOfThisAlice", &AlicePusher::SublevelOfThisAlice)
            .Field("FastForwardPosition", &AlicePusher::FastForwardPosition)
            .Field("PushDuration", &AlicePusher::PushDuration);
        Register<RandomDanceAreaCreator>("RandomDanceAreaCreator")
            .Field("cubeToAlign", &RandomDanceAreaCreator::cubeToAlign)
            .Field("moveDuration", &RandomDanceAreaCreator::moveDuration)
            .Field("dancersList", &RandomDanceAreaCreator::dancersList);
        Register<AssHitController>("AssHitController")
            .Field("FatGuyAss", &AssHitController::FatGuyAss)
            .Field("AliceAss", &AssHitController::AliceAss)
            .Field("minThreshold", &AssHitController::minThreshold)
            .Field("maxThreshold", &AssHitController::maxThreshold);
        Register<AssShaker>("AssShaker").Field("pelvis", &AssShaker::pelvis);
        Register<OnContactEnterer>("OnContactEnterer").Field("alice", &OnContactEnterer::alice);
        Register<OnContactImpulser>("OnContactImpulser");
    });
}
