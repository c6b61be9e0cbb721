/*
 * Routes plain operator new and new[] through malloc, adding one to a shared atomic counter per
 * call; the deletes free without counting. Callers subtract two readings.
 */
#include "heap_allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> heapAllocations{0};

void* CountedAllocation(std::size_t size) {
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for failure here, so an empty request takes one
    // byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

long long orbdance_bench::HeapAllocations() {
    return heapAllocations.load(std::memory_order_relaxed);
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
