#pragma once
// Every benchmark can count its own allocations in the steady state (heap_allocations.h).
#include "heap_allocations.h"

namespace benchmark {
class State;
}

namespace orbdance_bench {
// Marks the benchmark as failed (the smoke run looks for that) when a stretch that must not
// allocate did.
void RequireNoAllocations(benchmark::State& state, long long allocations, const char* what);

}  // namespace orbdance_bench
