/*
 * Wires the victory button to log the completed level and move on.
 */
#include "runtime/hud/victory_screen.h"

#include "runtime/service/analytics/vantrel_analytics.h"

namespace Vantrel::Runtime::HUD {

void VictoryScreen::Start() {
    ScreenBase::Start();
    buttonNextLevel->onClick.Add(*this, [this] {
        // Logged first, so the count is read before LoadNextScene runs.
        Code::Runtime::Analytics::VantrelAnalytics::LogLevelComplete(_levelService->GetLevelsPlayed());
        _levelService->LoadNextScene();
    });
}

}  // namespace Vantrel::Runtime::HUD
