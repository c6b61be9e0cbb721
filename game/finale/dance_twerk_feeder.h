#pragma once
// The scene's link from the dance to the twerk bar: every drawn move that finishes its first
// pass adds powerPerMove to the bar, so the bar grows while the player dances.
#include <vector>

#include "engine/core/component.h"

class DraggableTarget;
class TwerkPowerController;

class DanceTwerkFeeder : public engine::Component {
public:
    std::vector<engine::Ref<DraggableTarget>> orbs;
    engine::Ref<TwerkPowerController> twerkPowerController;
    float powerPerMove = 10.f;

protected:
    void Start() override;
};
