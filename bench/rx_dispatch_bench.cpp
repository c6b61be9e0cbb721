// Delivery cost of the stream layer in the steady state: message broker publishes to 1, 10
// and 100 receivers, and one frame of per-object update streams over 1000 objects. Each
// benchmark reports heap allocations per delivered message ("allocs_per_message"), counted
// by the program-wide allocation counter; it must stay at 0.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/rx/frame_streams.h"
#include "engine/rx/message_broker.h"
#include "support/allocation_counter.h"

namespace {

struct ScoreMessage {
    int points = 0;
};

void ReportAllocations(benchmark::State& state, long long allocations, long long deliveries) {
    state.counters["allocs_per_message"] =
        deliveries > 0 ? static_cast<double>(allocations) / static_cast<double>(deliveries) : 0.0;
    state.counters["messages"] =
        benchmark::Counter(static_cast<double>(deliveries), benchmark::Counter::kIsRate);
}

void BM_BrokerPublish(benchmark::State& state) {
    engine::Log::SetStderrMinimumLevel(engine::LogLevel::Error);
    engine::Engine context;
    engine::MessageBroker& bus = engine::MessageBroker::Default();
    const int receivers = static_cast<int>(state.range(0));
    long long received = 0;
    for (int i = 0; i < receivers; ++i)
        bus.Receive<ScoreMessage>().Subscribe([&received](const ScoreMessage& m) { received += m.points; });
    bus.Publish(ScoreMessage{1});  // warm-up

    const long long before = orbdance_bench::HeapAllocations();
    long long deliveries = 0;
    for (auto _ : state) {
        bus.Publish(ScoreMessage{1});
        deliveries += receivers;
    }
    ReportAllocations(state, orbdance_bench::HeapAllocations() - before, deliveries);
    benchmark::DoNotOptimize(received);
}
BENCHMARK(BM_BrokerPublish)->Arg(1)->Arg(10)->Arg(100);

void BM_PerFrameUpdateStreams(benchmark::State& state) {
    engine::Log::SetStderrMinimumLevel(engine::LogLevel::Error);
    engine::Engine context;
    const int objects = static_cast<int>(state.range(0));
    long long ticks = 0;
    for (int i = 0; i < objects; ++i) {
        engine::Ref<engine::GameObject> go = engine::GameObject::Create("Dancer");
        engine::UpdateAsObservable(*go).Subscribe([&ticks] { ++ticks; });
    }
    context.StepFrames(2);  // triggers start, buffers reach their size

    const long long before = orbdance_bench::HeapAllocations();
    const long long ticksBefore = ticks;
    for (auto _ : state) context.Step(1.0 / 60.0);
    ReportAllocations(state, orbdance_bench::HeapAllocations() - before, ticks - ticksBefore);
}
BENCHMARK(BM_PerFrameUpdateStreams)->Arg(1000);

}  // namespace
