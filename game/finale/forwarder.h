#pragma once
// Moves a sublevel towards the dancer: a steady drift along its own forward axis while
// enabled and, once all of the sublevel's orbs have been released, a slide along Z up to
// the dancer after a short delay.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/transform.h"
#include "engine/tasks/task.h"

class SubLevelView;

class Forwarder : public engine::Component {
public:
    float forwardSpeed = 0.f;
    float fastForwardDuration = 1.f;
    float preFastForwardDelay = 0.f;

    // Removes the handler early; it also ends when this component is destroyed.
    void Dispose();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void DelayThenSpeedUp();
    engine::Task<> SlideToDancer();

    engine::Ref<engine::Transform> _mainFatGuy;
    engine::Ref<SubLevelView> view_;
    engine::EventHandlerId handler_ = 0;
};
