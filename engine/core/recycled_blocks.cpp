#include "engine/core/recycled_blocks.h"

#include <utility>

namespace engine {
namespace {

// Classes of 16 bytes up to 256, then of powers of two up to 64 KiB: blocks of a size that
// varies a little from one use to the next (a path of a drag's points) share a class.
constexpr std::size_t kGranule = 16;
constexpr std::size_t kFineLimit = 256;
constexpr std::size_t kFineClasses = kFineLimit / kGranule;  // classes 1 to 16
constexpr std::size_t kClasses = kFineClasses + 1 + 8;       // then 512 to 64 KiB
#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer should see every block's own allocation and free.
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif

struct FreeBlock {
    FreeBlock* next;
};

struct FreeLists {
    FreeBlock* heads[kClasses] = {};
    std::size_t counts[kClasses] = {};
    ~FreeLists();
};

// Set once the thread's lists are gone: blocks freed later (by objects destroyed after
// them at thread exit) go straight back to the heap.
thread_local bool listsGone = false;

FreeLists::~FreeLists() {
    for (FreeBlock*& head : heads)
        while (head) ::operator delete(std::exchange(head, head->next));
    listsGone = true;
}

FreeLists& Lists() {
    thread_local FreeLists lists;
    return lists;
}

// 0 for sizes no class holds.
std::size_t ClassOf(std::size_t size) {
    if (size == 0) return 0;
    if (size <= kFineLimit) return (size + kGranule - 1) / kGranule;
    std::size_t c = kFineClasses + 1;
    for (std::size_t capacity = 2 * kFineLimit; capacity < size; capacity *= 2) ++c;
    return c < kClasses ? c : 0;
}

std::size_t CapacityOf(std::size_t c) {
    return c <= kFineClasses ? c * kGranule : kFineLimit << (c - kFineClasses);
}

}  // namespace

void* TakeRecycledBlock(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (!kRecycle || c == 0 || listsGone) return ::operator new(size);
    // Its own class first, then one up to twice its size (what was reserved ahead).
    FreeLists& lists = Lists();
    for (std::size_t k = c; k < kClasses && CapacityOf(k) <= 2 * CapacityOf(c); ++k)
        if (FreeBlock* block = lists.heads[k]) {
            lists.heads[k] = block->next;
            --lists.counts[k];
            return block;
        }
    return ::operator new(CapacityOf(c));
}

void GiveBackRecycledBlock(void* block, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (!kRecycle || c == 0 || listsGone) {
        ::operator delete(block);
        return;
    }
    // A block lent from a larger class joins the list of the size it served: it is at
    // least that large.
    FreeLists& lists = Lists();
    lists.heads[c] = new (block) FreeBlock{lists.heads[c]};
    ++lists.counts[c];
}

void ReserveRecycledBlocks(std::size_t size, std::size_t count) {
    const std::size_t c = ClassOf(size);
    if (!kRecycle || c == 0 || listsGone) return;
    FreeLists& lists = Lists();
    for (; lists.counts[c] < count; ++lists.counts[c])
        lists.heads[c] = new (::operator new(CapacityOf(c))) FreeBlock{lists.heads[c]};
}

}  // namespace engine
