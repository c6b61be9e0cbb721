/*
 * Replaces the program's operator new and delete so that each allocation through them adds one to
 * a shared counter and, while tracing is on, prints its call stack. CountedAllocation does this
 * for both single and array new. The total is never reset: a caller reads HeapAllocations before
 * and after a stretch and subtracts.
 */
#include "heap_allocations.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <execinfo.h>
#endif

namespace {

std::atomic<long long> heapAllocations{0};
std::atomic<bool> tracing{false};

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// backtrace and dladdr may allocate themselves; the guard keeps those out of the trace.
thread_local bool insideTrace = false;

void TraceAllocation(std::size_t size) {
    if (insideTrace) return;
    insideTrace = true;
    void* frames[48];
    const int depth = backtrace(frames, 48);
    std::fprintf(stderr, "heap allocation %zu bytes\n", size);
    // Without inlining, frames 0 and 1 are this function and CountedAllocation, so the listing
    // starts at the operator new.
    for (int i = 2; i < depth; ++i) {
        Dl_info info{};
        if (dladdr(frames[i], &info) && info.dli_fname) {
            // The return address minus one lands inside the call instruction.
            const auto offset = reinterpret_cast<char*>(frames[i]) - static_cast<char*>(info.dli_fbase) - 1;
            // A return address of 0x5010 in a module based at 0x5000 prints as +0xf.
            std::fprintf(stderr, "  %s+0x%tx\n", info.dli_fname, offset);
        } else {
            std::fprintf(stderr, "  ?%p\n", frames[i]);
        }
    }
    insideTrace = false;
}
#else
void TraceAllocation(std::size_t) {}
#endif

void* CountedAllocation(std::size_t size) {
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (tracing.load(std::memory_order_relaxed)) TraceAllocation(size);
    // malloc(0) may return null, which would pass for a failure here, so an empty request takes
    // one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

long long orbdance_bench::HeapAllocations() {
    return heapAllocations.load(std::memory_order_relaxed);
}

void orbdance_bench::SetAllocationTrace(bool on) {
    tracing.store(on, std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
    return CountedAllocation(size);
}
void* operator new[](std::size_t size) {
    return CountedAllocation(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
