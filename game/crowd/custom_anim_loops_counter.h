#pragma once
// Counts loops of the animator's current state by the clock: one loop per state length of
// scaled time, the overshoot dropped.
#include <functional>

#include "engine/core/component.h"

class CustomAnimLoopsCounter : public engine::Component {
public:
    int currentLoopsCount = 0;
    // Called on each loop when set; its result is ignored.
    std::function<bool()> OnAnimLoop;

    float customAnimationLength() const { return _customAnimationLength; }

protected:
    void Awake() override;
    void Start() override;

private:
    float _customAnimationLength = 0;
    float _elapsedTime = 0;
};
