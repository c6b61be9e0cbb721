/*
 * Gives the player two ways to reload the level, a key polled through the frame stream and the
 * screen's button, both through the level service held by the base.
 */
#include "runtime/hud/game_screen.h"

#include "engine/core/input.h"
#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"
#include "runtime/debug_tools/tools.h"

namespace Vantrel::Runtime::HUD {

void GameScreen::Bind() {
    // The base subscription is what fills _levelService.
    ScreenBase::Bind();
    engine::UpdateAsObservable(*this)
        .Filter([](const engine::Unit&) { return engine::Input::GetKeyDown(ReloadKey); })
        .Subscribe([this](const engine::Unit&) {
            if (clearConsoleOnReload) DebugTools::Tools::ClearConsole();
            _levelService->ReloadCurrentScene();
        })
        .AddTo(*this);
}

void GameScreen::Start() {
    ScreenBase::Start();
    // The service is read at the click, not captured here.
    buttonNextLevel->onClick.Add(*this, [this] { _levelService->ReloadCurrentScene(); });
}

}  // namespace Vantrel::Runtime::HUD
