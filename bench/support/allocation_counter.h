#pragma once
// Heap allocations made by the benchmark program so far. The program replaces the global
// operator new once (allocation_counter.cpp) so that every benchmark can count its own
// allocations in the steady state.

namespace orbdance_bench {

long long HeapAllocations();

}  // namespace orbdance_bench
