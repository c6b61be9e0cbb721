/*
 * Two subscriptions run on the physics step: the first casts from the origin and stores what it
 * finds, the second sends exit to the stored target. That target is the only state they share, and
 * it survives a miss. ConeCast and DrawCone walk the same cone in shrinking steps for callers,
 * whereas the physics step makes a single cast at full distance.
 */
#include "game/crowd/sphere_cast_object_detector.h"

#include <cmath>
#include <numbers>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/gizmos.h"
#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"

namespace {
float HalfAngleSine(float angle) {
    // The full opening is halved and turned into radians: 60 degrees gives a sine of 0.5, so the
    // cone's radius at distance 10 is 5.
    return std::sin(angle * 0.5f * std::numbers::pi_v<float> / 180.f);
}
}  // namespace

float SphereCastObjectDetector::ConeRadius(float angle, float distance) {
    return HalfAngleSine(angle) * distance;
}

void SphereCastObjectDetector::Start() {
    engine::FixedUpdateAsObservable(*this)
        .Subscribe([this] {
            LookAtableRef target = RaycastAndDetect(ConeAngle, ConeDistance);
            if (!target) return;
            target->LookAtEnterReact();
            // Storing a new target ends the exit calls to the former one, since the second
            // subscription knows only the latest.
            _previousTarget = target;
        })
        .AddTo(*this);
    // Exit follows every step, also right after an enter: targets rely on that sequence. A
    // target destroyed since has nobody left to tell.
    engine::FixedUpdateAsObservable(*this)
        .Subscribe([this] {
            if (_previousTarget) _previousTarget->LookAtExitReact();
        })
        .AddTo(*this);
}

LookAtableRef SphereCastObjectDetector::RaycastAndDetect(float angle, float distance) {
    const engine::Vector3 origin = ConeCastOrigin->position();
    const engine::Vector3 direction = ConeCastOrigin->up();
    engine::RaycastHit hit;
    if (!engine::Physics::SphereCast(origin, ConeRadius(angle, distance), direction, hit, distance,
                                     kLookAtableLayerMask))
        return {};
    return LookAtableRef::FirstOn(hit.collider->gameObject());
}

LookAtableRef SphereCastObjectDetector::ConeCast(float angle, float distance, float distanceMinThreshold) {
    const float s = HalfAngleSine(angle);
    // A cone that does not narrow (an angle of 0 or below) would cast the same sphere for
    // ever: one cast is all it can find.
    if (s <= 0) return distance > distanceMinThreshold ? RaycastAndDetect(angle, distance) : LookAtableRef{};
    while (distance > distanceMinThreshold) {
        LookAtableRef result = RaycastAndDetect(angle, distance);
        // At 60 degrees each cast has half the reach and radius of the last: from 8 with a
        // threshold of 1 the distances are 8, 4 and 2, and the loop ends at 1.
        distance = (1 - s) * distance;
        if (result) return result;
    }
    return {};
}

void SphereCastObjectDetector::DrawCone(float distance, float angle, float distanceMinThreshold,
                                        const std::function<void(const engine::Vector3&, float)>& drawCone) {
    const float s = HalfAngleSine(angle);
    const engine::Vector3 origin = ConeCastOrigin->position();
    const engine::Vector3 up = ConeCastOrigin->up();
    while (distance > distanceMinThreshold) {
        // The callback receives the centre and radius of the sphere at the far end of each cast
        // that ConeCast would make with the same values.
        drawCone(origin + up * distance, s * distance);
        if (s <= 0) return;  // the same sphere again and again
        distance *= 1 - s;
    }
}

void SphereCastObjectDetector::OnDrawGizmos() {
    if (!ConeCastOrigin) return;
    engine::Gizmos::DrawWireSphere(ConeCastOrigin->position() + ConeCastOrigin->up() * ConeDistance,
                                   ConeRadius(ConeAngle, ConeDistance));
}
