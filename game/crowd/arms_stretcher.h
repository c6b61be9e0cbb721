#pragma once
// Lengthens an arm whose orb is pulled further from the shoulder than a multiple of the
// arm's reach, by scaling its upper-arm and forearm bones along their local x.
#include "engine/core/component.h"
#include "engine/core/transform.h"

class ArmsStretcher : public engine::Component {
public:
    float stretchRatioThreshold = 1;
    float maxStretchDelta = 1;

    engine::Ref<engine::Transform> lArmOrbTransform;
    engine::Ref<engine::Transform> rArmOrbTransform;
    engine::Ref<engine::Transform> lUpperArmBoneTransform;
    engine::Ref<engine::Transform> lForearmBoneTransform;
    engine::Ref<engine::Transform> lHandBoneTransform;
    engine::Ref<engine::Transform> rUpperArmBoneTransform;
    engine::Ref<engine::Transform> rForearmBoneTransform;
    // Set in content; the right arm uses the left arm's reach.
    engine::Ref<engine::Transform> rHandBoneTransform;

    // Above the threshold, both bones get x scale ratio - (threshold - 1), within
    // [1, maxStretchDelta]; otherwise they keep the scale they last had.
    void StretchArm(engine::Transform& armOrb, engine::Transform& upperArmBone,
                    engine::Transform& forearmBone);

    float maxDistanceFromUpperArmToHand() const { return _maxDistanceFromUpperArmToHand; }

protected:
    void Start() override;

private:
    float _upperArmToForearmDistance = 0;
    float _forearmToHandDistance = 0;
    float _maxDistanceFromUpperArmToHand = 0;
};
