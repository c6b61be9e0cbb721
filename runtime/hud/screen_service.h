#pragma once
#include "engine/core/component.h"
#include "runtime/hud/defeat_screen.h"
#include "runtime/hud/victory_screen.h"

namespace Vantrel::Runtime::HUD {

// Hides the end screens when the level starts and shows one when it ends.
class ScreenService final : public engine::Component {
public:
    engine::Ref<VictoryScreen> victoryScreen;
    engine::Ref<DefeatScreen> defeatScreen;

protected:
    void Awake() override;

private:
    engine::Ref<Service::LevelService> _levelService;
};

}  // namespace Vantrel::Runtime::HUD
