// A whole headless level in process, as `orbdance --headless --autoplay --levels 1` plays it
// (support/autoplay_level.h). One iteration is one level; `speed_x` is the game's unscaled
// seconds over the wall seconds it took (real time is 1). level_floor_bench.cpp replays the
// same level's physics in a bare Bullet world: run the two side by side.
#include <benchmark/benchmark.h>

#include "engine/content/content_files.h"
#include "engine/content/content_project.h"
#include "engine/core/log.h"
#include "engine/physics/layer_names.h"
#include "game/game_content_types.h"
#include "support/autoplay_level.h"

namespace {

void BM_AutoplayWholeLevel(benchmark::State& state) {
    engine::Log::SetStderrMinimumLevel(engine::LogLevel::Error);
    RegisterGameContentTypes();
    const auto project = engine::content::LoadContentProject(engine::content::DefaultContentDirectory());
    engine::LayerNames::Assign(project.settings.layerNames);
    double gameSeconds = 0, wallSeconds = 0;
    long long frames = 0;
    for (auto _ : state) {
        const orbdance_bench::AutoplayLevelRun run = orbdance_bench::PlayAutoplayLevel(project);
        wallSeconds += run.wallSeconds;
        gameSeconds += run.gameSeconds;
        frames += run.frames;
        if (!run.finished) {
            state.SkipWithError("the demo player did not finish the level");
            return;
        }
    }
    const double levels = static_cast<double>(state.iterations());
    state.counters["game_s_per_level"] = gameSeconds / levels;
    state.counters["frames_per_level"] = static_cast<double>(frames) / levels;
    state.counters["us_per_frame"] = frames ? wallSeconds * 1e6 / static_cast<double>(frames) : 0;
    state.counters["speed_x"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}
BENCHMARK(BM_AutoplayWholeLevel)->Unit(benchmark::kMillisecond);

}  // namespace
