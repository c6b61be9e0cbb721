/*
 * Measures the arm's reach once at start, then on each late update compares the distance from orb
 * to shoulder with that reach and scales the two bones of either arm.
 */
#include "game/crowd/arms_stretcher.h"

#include <glm/geometric.hpp>

#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"

void ArmsStretcher::Start() {
    // Measured once, on the left arm, in the pose at start.
    _upperArmToForearmDistance =
        glm::distance(lUpperArmBoneTransform->position(), lForearmBoneTransform->position());
    _forearmToHandDistance = glm::distance(lForearmBoneTransform->position(), lHandBoneTransform->position());
    _maxDistanceFromUpperArmToHand = _upperArmToForearmDistance + _forearmToHandDistance;
    engine::LateUpdateAsObservable(*this)
        .Subscribe([this](const engine::Unit&) {
            StretchArm(*lArmOrbTransform, *lUpperArmBoneTransform, *lForearmBoneTransform);
            StretchArm(*rArmOrbTransform, *rUpperArmBoneTransform, *rForearmBoneTransform);
        })
        .AddTo(*this);
}

void ArmsStretcher::StretchArm(engine::Transform& armOrb, engine::Transform& upperArmBone,
                               engine::Transform& forearmBone) {
    // With a reach of 2 and the orb 3 away, the ratio is 1.5; a threshold of 1.2 then gives s =
    // 1.5 - 0.2 = 1.3.
    const float ratio =
        glm::distance(armOrb.position(), upperArmBone.position()) / _maxDistanceFromUpperArmToHand;
    // Written as a negated test so that a NaN ratio, from a zero reach and zero distance, also
    // leaves the bones alone.
    if (!(ratio > stretchRatioThreshold)) return;
    float s = ratio - (stretchRatioThreshold - 1);
    if (s < 1)
        s = 1;
    else if (s > maxStretchDelta)
        s = maxStretchDelta;
    for (engine::Transform* bone : {&upperArmBone, &forearmBone}) {
        engine::Vector3 scale = bone->localScale();
        scale.x = s;
        bone->SetLocalScale(scale);
    }
}
