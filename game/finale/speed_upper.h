#pragma once
// The finale's tap-driven speed-up: once started, every tap adds speedUp to the global time
// scale and every frame takes slowDown off it while it is above 1 (per frame, not per
// second), holding it at 1 or more, until isVictory is set.
#include "engine/core/component.h"

class SpeedUpper : public engine::Component {
public:
    // The global time scale at the start of the latest slow-down step; for inspection only.
    float TimeScale = 1.f;
    float speedUp = 0.f;
    float slowDown = 0.f;
    // Once true, both steps stop touching the time scale.
    bool isVictory = false;

    // Subscribes the tap step and then the slow-down step; each call adds another pair.
    void IncreaseTimeScale();
};
