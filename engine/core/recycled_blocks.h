#pragma once
// Memory for the small objects a level makes and drops as it moves on (tweens, their paths,
// waits). A freed block goes to a free list of its size class, per thread, and is handed
// out again, so once the lists hold as many blocks of a class as were ever in use at once,
// making such an object allocates nothing. Blocks above the largest class, and every block
// under the address sanitizer, are plain heap allocations.
#include <cstddef>
#include <new>

namespace engine {

void* TakeRecycledBlock(std::size_t size);
void GiveBackRecycledBlock(void* block, std::size_t size) noexcept;
// Fills this thread's free list of the class of `size` up to `count` blocks now, for
// objects made later; a block serves sizes down to half its own.
void ReserveRecycledBlocks(std::size_t size, std::size_t count);

// An allocator over those blocks, for std::allocate_shared and containers.
template <typename T>
struct RecyclingAllocator {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
                  "recycled blocks have the heap's alignment");
    using value_type = T;
    RecyclingAllocator() = default;
    template <typename U>
    RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(TakeRecycledBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { GiveBackRecycledBlock(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const RecyclingAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
