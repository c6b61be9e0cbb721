// Window frames at 540x960 drawn by the OpenGL server on whatever GL the machine has (Mesa's
// llvmpipe on CI), in SDL's offscreen window, so no display is needed, on a desktop OpenGL 3.3
// core context and on an OpenGL ES 3.0 one (what a phone runs). Each iteration is a whole
// frame: the engine's frame with its render phase, then glFinish so the rasteriser's work is
// inside the figure, then the swap. Real time is the wall clock; CPU time is the whole
// process's (llvmpipe rasterises on worker threads, LP_NUM_THREADS of them).
//
// - Playground: the dancer, its markers and the HUD, a steady frame that must not allocate.
// - Level: Level1 in play, the shipped victory script dragging the markers, from 6 s on (a
//   sublevel arriving, drags and releases), every frame drawn from the start as in play; it
//   must not allocate.
// - Finale: the same session from the victory's explosion on (25.3 s): the crowd, the fire
//   and smoke particles and the debris flying, under the slow motion.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/render/render_world.h"
#include "support/allocation_counter.h"
#include "support/window_session.h"

namespace {

struct WindowFrameCase {
    const char* scene;
    double startAt;      // seconds of unscaled time before measuring
    bool drawWarmUp;     // draw those too (otherwise only their last two frames)
    bool victoryScript;  // play content/input_scripts/level1_victory.jsonl
    bool mustNotAllocate;
};

constexpr WindowFrameCase kWindowFramePlayground{"playground", 2.0, false, false, true};
constexpr WindowFrameCase kWindowFrameLevel{"Level1", 6.0, true, true, true};
constexpr WindowFrameCase kWindowFrameFinale{"Level1", 25.3, false, true, true};

void WindowFrame(benchmark::State& state, const WindowFrameCase& c, bool gles) {
    std::string error;
    auto session = orbdance_bench::StartWindowSession(c.scene, c.victoryScript ? "level1_victory.jsonl" : "",
                                                      gles, error);
    if (!session) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Engine& engine = *session->engine;
    // The frames before the measured ones are stepped without drawing, as a screenshot run
    // does, unless the case draws them as play does; the last two are drawn so every cache
    // is warm.
    const double dt = 1.0 / 60.0;
    while (engine.time().unscaledTime < c.startAt - 2 * dt - 1e-9) session->Frame(dt, c.drawWarmUp);
    session->engine->GetSystem<engine::RenderWorld>().SetDrawing(true);
    for (int i = 0; i < 2; ++i) engine.Step(dt);
    session->server->Finish();

    const long long allocationsBefore = orbdance_bench::HeapAllocations();
    long long frames = 0;
    for (auto _ : state) {
        session->Frame(dt, true);
        ++frames;
    }
    const long long allocations = orbdance_bench::HeapAllocations() - allocationsBefore;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    if (c.mustNotAllocate) orbdance_bench::RequireNoAllocations(state, allocations, "window frames");
    const auto& last = session->server->lastFrame();
    state.counters["meshes"] = last.meshDraws;
    state.counters["triangles"] = static_cast<double>(last.triangles);
    state.counters["particles"] = last.particles;
    state.counters["ui_items"] = last.uiItems;
    state.SetLabel(gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core");
}

void BM_PlaygroundWindowFrame(benchmark::State& state) {
    WindowFrame(state, kWindowFramePlayground, state.range(0) != 0);
}
void BM_LevelWindowFrame(benchmark::State& state) {
    WindowFrame(state, kWindowFrameLevel, state.range(0) != 0);
}
void BM_FinaleWindowFrame(benchmark::State& state) {
    WindowFrame(state, kWindowFrameFinale, state.range(0) != 0);
}

// Argument 0: desktop OpenGL; 1: OpenGL ES. The level and the finale move on, so each run
// measures the same stretch of the session: 2 s of the dance, 1 s from the explosion. The
// benchmarks' smoke run (ORBDANCE_BENCH_SMOKE set) draws a few frames of each.
const int windowFrameSmoke = std::getenv("ORBDANCE_BENCH_SMOKE") ? 1 : 0;
BENCHMARK(BM_PlaygroundWindowFrame)
    ->ArgName("gles")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_LevelWindowFrame)
    ->ArgName("gles")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(windowFrameSmoke ? 3 : 120)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_FinaleWindowFrame)
    ->ArgName("gles")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(windowFrameSmoke ? 3 : 60)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
