/*
 * Publishes a heap allocation count as a benchmark counter, then fails the run, quoting the count,
 * if it is above zero.
 */
#include "allocation_counter.h"

#include <benchmark/benchmark.h>

#include <string>

void orbdance_bench::RequireNoAllocations(benchmark::State& state, long long allocations, const char* what) {
    state.counters["allocations"] = static_cast<double>(allocations);
    if (allocations > 0)
        state.SkipWithError((std::to_string(allocations) + " heap allocations in " + what).c_str());
}
