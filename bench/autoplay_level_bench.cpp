// A whole headless level in process, as `orbdance --headless --autoplay --levels 1` plays it:
// a fresh engine boots, the boot scene loads the first level, the demo player drags every
// stretch's markers, taps through the finale and presses the victory button, and the level
// ends once the next scene has loaded. One iteration is one level; `speed_x` is the game's
// unscaled seconds over the wall seconds it took (real time is 1).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/autoplay_bot.h"
#include "engine/camera/camera_system.h"
#include "engine/content/content_files.h"
#include "engine/content/content_project.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/static_state.h"
#include "engine/core/time.h"
#include "engine/physics/layer_names.h"
#include "game/game_content_types.h"

namespace {

constexpr double kAutoplayBenchDt = 1.0 / 60.0;
// Far beyond a level's length: a player that never finishes is an error, not a hang.
constexpr double kAutoplayBenchGiveUpSeconds = 600;

void BM_AutoplayWholeLevel(benchmark::State& state) {
    engine::Log::SetStderrMinimumLevel(engine::LogLevel::Error);
    RegisterGameContentTypes();
    const auto project = engine::content::LoadContentProject(engine::content::DefaultContentDirectory());
    engine::LayerNames::Assign(project.settings.layerNames);
    double gameSeconds = 0, wallSeconds = 0;
    long long frames = 0;
    for (auto _ : state) {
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
        engine.LoadSceneNow(0);
        app::AutoplayBot bot(engine, app::AutoplayOptions{1, 11});
        engine.input().SetFeeder(bot.AsFeeder());
        while (!bot.done() && engine.time().unscaledTime < kAutoplayBenchGiveUpSeconds)
            engine.Step(kAutoplayBenchDt);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += engine.time().unscaledTime;
        frames += engine.time().frameCount;
        if (!bot.done()) {
            state.SkipWithError("the demo player did not finish the level");
            return;
        }
        engine.input().SetFeeder({});
    }
    const double levels = static_cast<double>(state.iterations());
    state.counters["game_s_per_level"] = gameSeconds / levels;
    state.counters["frames_per_level"] = static_cast<double>(frames) / levels;
    state.counters["us_per_frame"] = frames ? wallSeconds * 1e6 / static_cast<double>(frames) : 0;
    state.counters["speed_x"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}
BENCHMARK(BM_AutoplayWholeLevel)->Unit(benchmark::kMillisecond);

}  // namespace
