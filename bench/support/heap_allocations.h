#pragma once
// Heap allocations made by the program so far. Linking heap_allocations.cpp replaces the
// global operator new once, so a stretch of frames can be checked for allocating nothing;
// the benchmark program and the renderer's test program both link it.

namespace orbdance_bench {

long long HeapAllocations();

}  // namespace orbdance_bench
