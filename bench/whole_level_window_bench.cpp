// A whole level in the window, every frame drawn: Level1 under the shipped victory script,
// from its first second through the sublevels, the finale and the victory screen, up to the
// victory button's press (the script's last tap, which loads the next level). Each frame's
// heap allocations are counted; a level may make what it needs while it loads and in its
// first second, and none after. The benchmark fails on any and names the first frames that
// allocated. ORBDANCE_TRACE_ALLOCATIONS=1 writes each of those allocations' call stacks to
// stderr (heap_allocations.h says how to read them).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/allocation_counter.h"
#include "support/window_session.h"

namespace {

constexpr double kFirstCountedSecond = 1.0;

void BM_WholeLevelWindowFramesAllocateNothing(benchmark::State& state) {
    const bool gles = state.range(0) != 0;
    std::string error;
    auto session = orbdance_bench::StartWindowSession("Level1", "level1_victory.jsonl", gles, error);
    if (!session) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (session->script->events.empty()) {
        state.SkipWithError("the victory script is empty");
        return;
    }
    // The last event is the victory button's tap; its press starts the next level's load.
    const double end = session->script->events.back().at - 0.05;
    const bool trace = std::getenv("ORBDANCE_TRACE_ALLOCATIONS") != nullptr;
    const double dt = 1.0 / 60.0;
    engine::Engine& engine = *session->engine;
    long long frames = 0, allocations = 0, allocatingFrames = 0;
    std::string firstAllocating;
    for (auto _ : state) {
        while (engine.time().unscaledTime < kFirstCountedSecond - 1e-9) session->Frame(dt, true);
        orbdance_bench::SetAllocationTrace(trace);
        while (engine.time().unscaledTime < end) {
            const double at = engine.time().unscaledTime;
            if (trace) std::fprintf(stderr, "frame at %.4f s\n", at);
            const long long before = orbdance_bench::HeapAllocations();
            session->Frame(dt, true);
            const long long made = orbdance_bench::HeapAllocations() - before;
            ++frames;
            if (made == 0) continue;
            allocations += made;
            if (++allocatingFrames <= 8) {
                char line[64];
                std::snprintf(line, sizeof line, "%s%lld at %.2f s", firstAllocating.empty() ? "" : ", ",
                              made, at);
                firstAllocating += line;
            }
        }
        orbdance_bench::SetAllocationTrace(false);
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
    state.SetLabel(gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core");
    orbdance_bench::RequireNoAllocations(
        state, allocations,
        ("the level's frames after its first second (" + std::to_string(allocatingFrames) +
         " frames; first: " + firstAllocating + ")")
            .c_str());
}

// Argument 0: desktop OpenGL; 1: OpenGL ES. One pass is the whole level (about 2,000 frames).
BENCHMARK(BM_WholeLevelWindowFramesAllocateNothing)
    ->ArgName("gles")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
