/*
 * Registers the HUD components and the level service with the content system under fixed names.
 * Those names, and the field names beside them, are what content must use, so renaming a string
 * here breaks content that refers to it.
 */
#include "runtime/hud/hud_content_types.h"

#include <mutex>

#include "engine/content/component_schema.h"
#include "runtime/hud/defeat_screen.h"
#include "runtime/hud/game_screen.h"
#include "runtime/hud/restart_button.h"
#include "runtime/hud/screen_service.h"
#include "runtime/hud/victory_screen.h"
#include "runtime/service/level_service.h"

namespace Vantrel::Runtime::HUD {

namespace {
// Registers the two fields that the screens inherit from ScreenBase and returns the registration,
// so a caller can chain fields of its own.
template <typename S>
engine::content::Registration<S> Screen(const char* name) {
    auto r = engine::content::Register<S>(name);
    r.Field("buttonNextLevel", &S::buttonNextLevel).Field("textTitle", &S::textTitle);
    return r;
}
}  // namespace

void RegisterHudContentTypes() {
    static std::once_flag once;
    // Repeated or concurrent calls register the types once; if the body throws, a later call runs
    // it again.
    std::call_once(once, [] {
        Screen<GameScreen>("GameScreen").Field("clearConsoleOnReload", &GameScreen::clearConsoleOnReload);
        Screen<VictoryScreen>("VictoryScreen");
        Screen<DefeatScreen>("DefeatScreen");
        engine::content::Register<ScreenService>("ScreenService")
            .Field("victoryScreen", &ScreenService::victoryScreen)
            .Field("defeatScreen", &ScreenService::defeatScreen);
        engine::content::Register<RestartButton>("RestartButton")
            .Method("RestartLevel", &RestartButton::RestartLevel);
        engine::content::Register<Service::LevelService>("LevelService");
    });
}

}  // namespace Vantrel::Runtime::HUD
