#include "autoplay_level.h"

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/autoplay_bot.h"
#include "engine/camera/camera_system.h"
#include "engine/content/content_files.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/static_state.h"
#include "engine/core/time.h"

namespace orbdance_bench {
namespace {

constexpr double kAutoplayLevelDt = 1.0 / 60.0;
// Far beyond a level's length: a player that never finishes is an error, not a hang.
constexpr double kAutoplayLevelGiveUpSeconds = 600;

}  // namespace

AutoplayLevelRun PlayAutoplayLevel(const engine::content::ContentProject& project,
                                   const std::function<void(engine::Engine&)>& ready) {
    const auto start = std::chrono::steady_clock::now();
    // Each level as a fresh process plays it: the game's static state too.
    engine::StaticState::ResetAll();
    engine::Random::InitState(11);
    engine::Engine engine;
    engine.screenWidth = 540;
    engine.screenHeight = 960;
    // Read-only: the level's stores stay in memory, as a read-only data directory's do.
    auto prefs = std::make_unique<engine::Preferences>(std::filesystem::temp_directory_path() /
                                                       "orbdance_bench_autoplay_prefs.json");
    prefs->SetReadOnly(true);
    engine.SetPreferences(std::move(prefs));
    engine::Time::SetFixedDeltaTime(project.settings.physicsStep);
    engine.GetSystem<engine::CameraSystem>().defaultBlendTime = project.settings.defaultBlendTime;
    engine.SetBuildList(engine::content::MakeBuildList(project));
    if (ready) ready(engine);
    engine.LoadSceneNow(0);
    app::AutoplayBot bot(engine, app::AutoplayOptions{1, 11});
    engine.input().SetFeeder(bot.AsFeeder());
    while (!bot.done() && engine.time().unscaledTime < kAutoplayLevelGiveUpSeconds)
        engine.Step(kAutoplayLevelDt);
    AutoplayLevelRun run;
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.gameSeconds = engine.time().unscaledTime;
    run.frames = engine.time().frameCount;
    run.finished = bot.done();
    engine.input().SetFeeder({});
    return run;
}

}  // namespace orbdance_bench
