#pragma once
// A crowd dancer placed in the scene: when its sublevel starts moving it hurries to a
// fast-forward point, and once the sublevel runs at full speed it rides along with it.
#include "engine/core/component.h"
#include "engine/core/transform.h"

class SubLevelView;

class AlicePusher : public engine::Component {
public:
    // Full forward speed is 20; anything from here on counts.
    static constexpr float kAttachSpeed = 19.f;
    static constexpr int kIgnoredFrames = 4;

    engine::Ref<SubLevelView> SublevelOfThisAlice;
    engine::Ref<engine::Transform> FastForwardPosition;
    float PushDuration = 1;

protected:
    void Start() override;
};
