#pragma once
// One delay for a whole copy dancer, handed to each of its copy orbs at start, so that every
// copy lags by its own amount.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

class DelayedCopyOrb;

class CopyOrbsListWithRandomDelaySetter : public engine::Component {
public:
    static constexpr float kMinDelay = 0.1f;
    static constexpr float kMaxDelay = 0.2f;

    std::vector<engine::Ref<DelayedCopyOrb>> copyOrbsList;
    bool isManualDelay = false;
    // Seconds; replaced at start by a draw in [kMinDelay, kMaxDelay] unless isManualDelay.
    float _initialDelay = 0;

protected:
    void Start() override;
};
