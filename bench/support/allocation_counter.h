#pragma once
// Heap allocations made by the benchmark program so far. The program replaces the global
// operator new once (allocation_counter.cpp) so that every benchmark can count its own
// allocations in the steady state.

namespace benchmark {
class State;
}

namespace orbdance_bench {

long long HeapAllocations();
// Marks the benchmark as failed (the smoke run looks for that) when a stretch that must not
// allocate did.
void RequireNoAllocations(benchmark::State& state, long long allocations, const char* what);

}  // namespace orbdance_bench
