#pragma once
// Watches for its object coming within reach of a copy dancer and says so once.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/transform.h"

class FatGuyCopyDestroyer : public engine::Component {
public:
    static constexpr float kReachDistance = 3.f;  // world units, strictly closer triggers

    engine::Ref<engine::Transform> copyFatGuy;
    // Invoked at most once per object life.
    engine::Event<> onReachSilhouette;

protected:
    void Start() override;
};
