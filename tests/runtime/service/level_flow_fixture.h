#pragma once
// A build of a boot scene and three level scenes made in code: each has a LevelService and
// a HUD with the three screens and their buttons. Preferences live in a temp directory so
// that a "relaunch" (a fresh engine context) sees what the last one stored.
#include <memory>

#include "engine/core/player_prefs.h"
#include "engine/core/preferences.h"
#include "engine/core/static_state.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "runtime/hud/defeat_screen.h"
#include "runtime/hud/game_screen.h"
#include "runtime/hud/screen_service.h"
#include "runtime/hud/victory_screen.h"
#include "runtime/runtime_content_types.h"
#include "runtime/service/level_service.h"
#include "support/engine_fixture.h"
#include "support/recording_sdks.h"
#include "support/run_binary.h"

namespace level_flow {

using namespace engine;
using namespace Vantrel::Runtime;

template <typename S>
Ref<S> MakeScreen(const char* name, Transform& hud, Vector2 buttonAt) {
    auto screen = GameObject::Create(name, &hud);
    screen->AddComponent<RectTransform>();
    auto button = GameObject::Create("Button", &screen->transform());
    button->transform().SetPosition({buttonAt.x, buttonAt.y, 0});
    button->AddComponent<RectTransform>()->sizeDelta = {200, 100};
    button->AddComponent<Image>();
    auto b = button->AddComponent<Button>();
    auto s = screen->AddComponent<S>();
    s->buttonNextLevel = b;
    return s;
}

inline void BuildLevel(Scene&) {
    GameObject::Create("LevelService")->AddComponent<Service::LevelService>();
    auto hud = GameObject::Create("HUD");
    hud->AddComponent<Canvas>();
    hud->AddComponent<GraphicRaycaster>();
    hud->AddComponent<EventSystem>();
    MakeScreen<HUD::GameScreen>("GameScreen", hud->transform(), {100, 1800});
    auto victory = MakeScreen<HUD::VictoryScreen>("VictoryScreen", hud->transform(), {540, 960});
    auto defeat = MakeScreen<HUD::DefeatScreen>("DefeatScreen", hud->transform(), {540, 700});
    auto service = hud->AddComponent<HUD::ScreenService>();
    service->victoryScreen = victory;
    service->defeatScreen = defeat;
}

class LevelFlowTest : public testing_support::EngineTest {
protected:
    LevelFlowTest() {
        Vantrel::Runtime::RegisterRuntimeContentTypes();  // as the app does: resets of the statics
        Launch();
    }

    // A clean exit (preferences flushed, as the app does) and a fresh launch: new context,
    // statics reset, same stored preferences file.
    void Launch() {
        if (sdks_) PlayerPrefs::Save();
        StaticState::ResetAll();
        engine_.~Engine();
        new (&engine_) Engine();
        auto prefs = std::make_unique<Preferences>(dir_.path() / "preferences.json");
        loadResult_ = prefs->Load();
        engine_.SetPreferences(std::move(prefs));
        sdks_ = testing_support::RecordingSdks::Install();
        engine_.SetBuildList(
            {{"Boot",
              [](Scene&) { GameObject::Create("LevelService")->AddComponent<Service::LevelService>(); }},
             {"Level1", BuildLevel},
             {"Level2", BuildLevel},
             {"Level3", BuildLevel},
             // Outside the play order, with a level service of its own all the same.
             {"Aquarium", BuildLevel, true}});
        engine_.LoadSceneNow(0);
    }
    int Reported(const char* status, const char* what, int ordinal) {
        return sdks_->Count(std::string("gameAnalytics.progression ") + status + " Vantrel Analytics_" +
                            what + std::to_string(ordinal));
    }
    int Started(int ordinal) { return Reported("start", "LevelStarted_", ordinal); }
    int Restarted(int ordinal) { return Reported("fail", "LevelRestart_", ordinal); }
    int Completed(int ordinal) { return Reported("complete", "LevelComplete_", ordinal); }
    int ActiveIndex() { return engine_.activeScene().buildIndex(); }
    void Click(Vector2 at) {
        Input::Inject({RawInputEvent::Kind::PointerDown, at});
        Frames(1);
        Input::Inject({RawInputEvent::Kind::PointerUp, at});
        Frames(1);
    }

    testing_support::TempDir dir_;
    std::shared_ptr<testing_support::RecordingSdks> sdks_;
    Preferences::LoadResult loadResult_;
};

}  // namespace level_flow
