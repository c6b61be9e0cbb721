// The message bus beside boost::signals2, the usual C++ signal library, at the same job: one
// published value delivered to 1, 10 and 100 receivers that add it to a counter. Both are
// built and run in this one program, so their figures come from the same run.
#include <benchmark/benchmark.h>

#include <boost/signals2/signal.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/rx/message_broker.h"
#include "support/allocation_counter.h"

namespace {

struct BrokerBenchMessage {
    int points = 0;
};

void BM_BusPublish(benchmark::State& state) {
    engine::Log::SetStderrMinimumLevel(engine::LogLevel::Error);
    engine::Engine context;
    engine::MessageBroker& bus = engine::MessageBroker::Default();
    long long received = 0;
    for (int i = 0; i < state.range(0); ++i)
        bus.Receive<BrokerBenchMessage>().Subscribe(
            [&received](const BrokerBenchMessage& m) { received += m.points; });
    bus.Publish(BrokerBenchMessage{1});
    const long long before = orbdance_bench::HeapAllocations();
    for (auto _ : state) bus.Publish(BrokerBenchMessage{1});
    orbdance_bench::RequireNoAllocations(state, orbdance_bench::HeapAllocations() - before, "bus publishes");
    benchmark::DoNotOptimize(received);
}
BENCHMARK(BM_BusPublish)->Arg(1)->Arg(10)->Arg(100);

void BM_Signals2Emit(benchmark::State& state) {
    boost::signals2::signal<void(const BrokerBenchMessage&)> signal;
    long long received = 0;
    for (int i = 0; i < state.range(0); ++i)
        signal.connect([&received](const BrokerBenchMessage& m) { received += m.points; });
    signal(BrokerBenchMessage{1});
    for (auto _ : state) signal(BrokerBenchMessage{1});
    benchmark::DoNotOptimize(received);
}
BENCHMARK(BM_Signals2Emit)->Arg(1)->Arg(10)->Arg(100);

}  // namespace
