/*
 * Both replaced forms of new go through one counted malloc, and the delete forms give the memory
 * back without touching the count, so the difference of two readings is the number of allocations
 * made between them.
 */
#include "heap_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> heapCounterAllocations{0};

void* HeapCounterAllocate(std::size_t size) {
    heapCounterAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so a zero size asks for one
    // byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

long long render_gl_testing::HeapAllocations() {
    return heapCounterAllocations.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
    return HeapCounterAllocate(size);
}
void* operator new[](std::size_t size) {
    return HeapCounterAllocate(size);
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
