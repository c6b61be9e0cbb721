#pragma once
// Heap allocations made by this test program so far: it replaces the global operator new
// (heap_counter.cpp) so that a test can check that a stretch of frames allocates nothing.

namespace render_gl_testing {

long long HeapAllocations();

}  // namespace render_gl_testing
