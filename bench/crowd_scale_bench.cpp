// A finale at crowd scale, stepped headless: N crowd dancers of the shipped prefab (each with
// its colliders, bodies, animator and endless path tween), 128 debris pieces falling on a
// floor beside them and 500 extra endless tweens. The dancers dance in groups of ten on a grid of random
// dance areas, as a level would lay out a large crowd: one area's dancers all start from its
// centre and come back to it on every loop, so a single area for the whole crowd would pile
// every dancer on one spot and measure the contacts of that pile. A frame's cost should then
// grow linearly with N. Heap allocations per frame are reported.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "support/allocation_counter.h"
#include "support/crowd_scale_scene.h"

namespace {

void CrowdScaleFrames(benchmark::State& state, orbdance_bench::CrowdScaleMake make) {
    const int dancers = static_cast<int>(state.range(0));
    engine::Engine engine;
    orbdance_bench::CrowdScaleScene counts;
    if (const std::string error = orbdance_bench::StartCrowdScale(engine, dancers, counts, make);
        !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    long long frames = 0, allocations = 0;
    for (auto _ : state) {
        const long long before = orbdance_bench::HeapAllocations();
        engine.Step(1.0 / 60.0);
        allocations += orbdance_bench::HeapAllocations() - before;
        ++frames;
    }
    state.counters["dancers"] = dancers;
    state.counters["objects"] = static_cast<double>(counts.objects);
    state.counters["colliders"] = static_cast<double>(counts.colliders);
    state.counters["bodies"] = static_cast<double>(counts.bodies);
    state.counters["tweens"] = static_cast<double>(counts.tweens);
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["us_per_dancer"] =
        benchmark::Counter(static_cast<double>(dancers),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CrowdScaleHeadlessFrame(benchmark::State& state) {
    CrowdScaleFrames(state, orbdance_bench::CrowdScaleMake::Whole);
}
// The same frames with layer 9 (every crowd collider) not colliding with itself: what the
// engine as it is would gain if the game ignored those pairs, which no crowd code reacts to.
void BM_CrowdScaleHeadlessFrameNoLayer9Pairs(benchmark::State& state) {
    CrowdScaleFrames(state, orbdance_bench::CrowdScaleMake::WholeIgnoringLayer9Pairs);
}
// The same stretch of game time at every size (seconds 4 to 5), so that the sizes compare. The
// benchmarks' smoke run (ORBDANCE_BENCH_SMOKE set) takes only the smallest crowd: building and
// unloading 5,000 dancers takes minutes, longer still under the sanitizers.
const bool crowdScaleRegistered = [] {
    for (auto* bench :
         {benchmark::RegisterBenchmark("BM_CrowdScaleHeadlessFrame", BM_CrowdScaleHeadlessFrame),
          benchmark::RegisterBenchmark("BM_CrowdScaleHeadlessFrameNoLayer9Pairs",
                                       BM_CrowdScaleHeadlessFrameNoLayer9Pairs)}) {
        bench->Arg(100);
        if (!std::getenv("ORBDANCE_BENCH_SMOKE")) bench->Arg(1000)->Arg(5000);
        bench->Iterations(60)->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

// Loading the crowd scene (building every object and its creation callbacks) and unloading
// it again (destroy callbacks, then the memory at the end of the next frame), timed apart.
// Unloading must stay linear in the crowd: every registry a component leaves on the way out
// removes it in O(1).
void BM_CrowdScaleLoadAndUnload(benchmark::State& state) {
    const int dancers = static_cast<int>(state.range(0));
    using Clock = std::chrono::steady_clock;
    double loadSeconds = 0, unloadSeconds = 0;
    std::size_t objects = 0;
    for (auto _ : state) {
        engine::Engine engine;
        orbdance_bench::CrowdScaleScene counts;
        engine.SetBuildList(
            {{"CrowdScale", orbdance_bench::PrepareCrowdScale(engine, dancers, counts)}, {"Empty", nullptr}});
        const auto start = Clock::now();
        engine.LoadSceneNow(0);
        const auto loaded = Clock::now();
        objects = engine.liveObjectCount();
        engine.LoadSceneNow(1);
        engine.Step(1.0 / 60.0);
        const auto unloaded = Clock::now();
        if (engine.liveObjectCount() != 0) state.SkipWithError("the crowd scene left objects behind");
        loadSeconds += std::chrono::duration<double>(loaded - start).count();
        unloadSeconds += std::chrono::duration<double>(unloaded - loaded).count();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["dancers"] = dancers;
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["load_ms"] = loadSeconds * 1000 / runs;
    state.counters["unload_ms"] = unloadSeconds * 1000 / runs;
}
const bool crowdLoadRegistered = [] {
    auto* bench = benchmark::RegisterBenchmark("BM_CrowdScaleLoadAndUnload", BM_CrowdScaleLoadAndUnload);
    bench->Arg(100);
    if (!std::getenv("ORBDANCE_BENCH_SMOKE")) bench->Arg(1000)->Arg(5000);
    bench->Iterations(1)->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
