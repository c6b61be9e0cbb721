// Per-frame cost of live tweens in the steady state: 10 000 and 100 000 endless float tweens
// (OutQuad, yoyo) advanced by the engine's tween phase, beside the same interpolation done by
// a plain loop over tweeny tweens. "allocs_per_frame" is the heap allocations per measured
// frame; the engine's side reports an error for any.
// Allocations are counted by the program-wide counter (bench/support).
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/value_tweens.h"
#include "support/allocation_counter.h"

namespace {

long long AllocationsNow() {
    return orbdance_bench::HeapAllocations();
}

void ReportTweenAllocations(benchmark::State& state, long long allocations, long long frames) {
    state.counters["allocs_per_frame"] =
        frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}

// Durations spread a little so passes do not all turn on the same frame.
float DurationOf(int i) {
    return 0.5f + 0.001f * static_cast<float>(i % 97);
}

void BM_EngineTweens(benchmark::State& state) {
    engine::Log::SetStderrMinimumLevel(engine::LogLevel::Error);
    engine::Engine context;
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<std::size_t>(count), 0.f);
    for (int i = 0; i < count; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        engine::TweenTo([v] { return *v; }, [v](float x) { *v = x; }, 1.f, DurationOf(i))
            .SetEase(engine::Ease::OutQuad)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    context.StepFrames(3);  // every tween has started and the manager's lists have settled

    const long long before = AllocationsNow();
    long long frames = 0;
    for (auto _ : state) {
        context.Step(1.0 / 60.0);
        ++frames;
    }
    const long long allocations = AllocationsNow() - before;
    ReportTweenAllocations(state, allocations, frames);
    orbdance_bench::RequireNoAllocations(state, allocations, "steady tween frames");
    benchmark::DoNotOptimize(values.data());
    state.counters["tweens"] = benchmark::Counter(static_cast<double>(count) * static_cast<double>(frames),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EngineTweens)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_PlainTweenyLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<std::size_t>(count), 0.f);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        tweens.push_back(tweeny::from(0.f)
                             .to(1.f)
                             .during(static_cast<int>(DurationOf(i) * 1000.f))
                             .via(tweeny::easing::quadraticOut));

    const long long before = AllocationsNow();
    long long frames = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < tweens.size(); ++i) {
            auto& t = tweens[i];
            values[i] = t.step(16);
            // Yoyo by hand: turn round at either end.
            if (t.progress() >= 1.f)
                t.backward();
            else if (t.progress() <= 0.f)
                t.forward();
        }
        ++frames;
    }
    ReportTweenAllocations(state, AllocationsNow() - before, frames);
    benchmark::DoNotOptimize(values.data());
    state.counters["tweens"] = benchmark::Counter(static_cast<double>(count) * static_cast<double>(frames),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainTweenyLoop)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
