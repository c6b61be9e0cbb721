// One headless frame of a level left alone (no input): the dance, sublevels, tweens, the
// physics step and the HUD's components, with no render server attached. The frame's heap
// allocations are reported per frame; a steady frame must make none.
#include <benchmark/benchmark.h>

#include "engine/content/content_files.h"
#include "engine/content/content_project.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/game_content_types.h"
#include "support/allocation_counter.h"
#include "support/level_engine.h"

namespace {

// Level1 left alone, 300 frames in: past its opening, into the steady dance.
bool StartIdleLevel(engine::Engine& engine, benchmark::State& state) {
    engine::Log::SetStderrMinimumLevel(engine::LogLevel::Error);
    RegisterGameContentTypes();
    const auto project = engine::content::LoadContentProject(engine::content::DefaultContentDirectory());
    const auto scene = engine::content::FindScene(project, "Level1");
    if (!scene) {
        state.SkipWithError("no Level1 scene in the content");
        return false;
    }
    orbdance_bench::PrepareLevelEngine(engine, project, "orbdance_bench_prefs.json");
    engine.LoadSceneNow(*scene);
    for (int i = 0; i < 300; ++i) engine.Step(1.0 / 60.0);
    return true;
}

// Frames that allocate are counted one by one: the level moves on by itself (sublevels come
// and go), and such a frame is not a steady one.
void BM_IdleLevelHeadlessFrame(benchmark::State& state) {
    engine::Engine engine;
    if (!StartIdleLevel(engine, state)) return;
    long long frames = 0, allocations = 0, allocatingFrames = 0;
    for (auto _ : state) {
        const long long before = orbdance_bench::HeapAllocations();
        engine.Step(1.0 / 60.0);
        const long long made = orbdance_bench::HeapAllocations() - before;
        allocations += made;
        allocatingFrames += made > 0;
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
}
BENCHMARK(BM_IdleLevelHeadlessFrame)->Unit(benchmark::kMicrosecond);

// A fixed stretch of the steady dance (same seed, same frames every run): none may allocate.
void BM_IdleLevelSteadyFramesAllocateNothing(benchmark::State& state) {
    engine::Engine engine;
    if (!StartIdleLevel(engine, state)) return;
    const long long before = orbdance_bench::HeapAllocations();
    for (auto _ : state) engine.Step(1.0 / 60.0);
    orbdance_bench::RequireNoAllocations(state, orbdance_bench::HeapAllocations() - before,
                                         "steady level frames");
}
BENCHMARK(BM_IdleLevelSteadyFramesAllocateNothing)->Iterations(120)->Unit(benchmark::kMicrosecond);

}  // namespace
