// A whole level in the window, every frame drawn: Level1 under the shipped victory script,
// from its first second through the sublevels, the finale and the victory screen, up to the
// victory button's press (the script's last tap, which loads the next level). Each frame's
// heap allocations are counted; a level may make what it needs while it loads and in its
// first second, and none after. Until the frames that still allocate are gone
// (docs/performance.md, "The level's window frame", lists them) the benchmark fails when more
// frames allocate, or more allocations are made, than the ceilings below; it names the first
// frames that allocated. Lower the ceilings as sites go, to zero. ORBDANCE_TRACE_ALLOCATIONS=1 writes each of
// those allocations' call stacks to stderr (heap_allocations.h says how to read them).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/heap_allocations.h"
#include "support/window_session.h"

namespace {

constexpr double kFirstCountedSecond = 1.0;
// Measured on Mesa's llvmpipe, desktop GL alone in the program: 43 frames, 609 allocations,
// most of them the crowd's arriving dancers' creation callbacks (their subscriptions and
// lists) and their colliders' first sync; GLES after it in one program: 41 and 590. The
// second ceiling leaves a little room for another driver.
constexpr long long kAllocatingFramesAllowed = 43;
constexpr long long kAllocationsAllowed = 640;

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
    state.counters["allocations"] = static_cast<double>(allocations);
    if (allocatingFrames > kAllocatingFramesAllowed || allocations > kAllocationsAllowed)
        state.SkipWithError(
            (std::to_string(allocations) + " heap allocations in " + std::to_string(allocatingFrames) +
             " of the level's frames after its first second (at most " + std::to_string(kAllocationsAllowed) +
             " in " + std::to_string(kAllocatingFramesAllowed) + "); first: " + firstAllocating)
                .c_str());
}

// Argument 0: desktop OpenGL; 1: OpenGL ES. One pass is the whole level (about 2,000 frames,
// 15 s on llvmpipe), so the smoke run plays it on desktop GL only.
void WholeLevelArgs(benchmark::internal::Benchmark* bench) {
    bench->ArgName("gles")->Arg(0);
    if (!std::getenv("ORBDANCE_BENCH_SMOKE")) bench->Arg(1);
}
BENCHMARK(BM_WholeLevelWindowFramesAllocateNothing)
    ->Apply(WholeLevelArgs)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
