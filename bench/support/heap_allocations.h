#pragma once
// Heap allocations made by the program so far. Linking heap_allocations.cpp replaces the
// global operator new once, so a stretch of frames can be checked for allocating nothing;
// the benchmark program and the renderer's test program both link it.

namespace orbdance_bench {

long long HeapAllocations();

// While on, every operator new writes its call stack to stderr as return addresses relative
// to their module ("module+0xoffset", one line each, after a "heap allocation" line), which
// addr2line -f -C -e turns into callers. For finding which site a counted allocation comes
// from; off by default.
void SetAllocationTrace(bool on);

}  // namespace orbdance_bench
