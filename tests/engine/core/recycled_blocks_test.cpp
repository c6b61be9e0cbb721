#include "engine/core/recycled_blocks.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using engine::GiveBackRecycledBlock;
using engine::ReserveRecycledBlocks;
using engine::TakeRecycledBlock;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycling = false;
#else
constexpr bool kRecycling = true;
#endif

TEST(RecycledBlocksTest, AGivenBackBlockServesSizesOfItsClassAndDownToHalfItsOwn) {
    if (!kRecycling) GTEST_SKIP() << "every block is its own allocation under the address sanitizer";
    struct Case {
        std::size_t given, asked;
        bool same;
    };
    // Classes of 16 bytes to 256, powers of two above; a block lent down is kept by the
    // class it served.
    const Case cases[] = {
        {40, 48, true},     {40, 16, false},    {40, 32, true},       {3000, 2100, true},
        {3000, 4096, true}, {300, 1000, false}, {20000, 12000, true}, {20000, 8000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.given << " then " << c.asked);
        void* block = TakeRecycledBlock(c.given);
        GiveBackRecycledBlock(block, c.given);
        void* again = TakeRecycledBlock(c.asked);
        EXPECT_EQ(again == block, c.same);
        GiveBackRecycledBlock(again, c.asked);
    }
}

TEST(RecycledBlocksTest, ReservingFillsAClassUpToACountOnce) {
    if (!kRecycling) GTEST_SKIP() << "every block is its own allocation under the address sanitizer";
    constexpr std::size_t kSize = 6000;  // a class nothing else in this program reserves
    ReserveRecycledBlocks(kSize, 3);
    ReserveRecycledBlocks(kSize, 3);
    std::vector<void*> taken;
    for (int i = 0; i < 4; ++i) taken.push_back(TakeRecycledBlock(kSize));
    for (void* b : taken) GiveBackRecycledBlock(b, kSize);
    // The four are back; a second reserve of three adds none, so five takes give those four
    // and one new block.
    ReserveRecycledBlocks(kSize, 3);
    std::set<void*> seen(taken.begin(), taken.end());
    std::vector<void*> again;
    for (int i = 0; i < 5; ++i) again.push_back(TakeRecycledBlock(kSize));
    int old = 0;
    for (void* b : again) old += seen.count(b) ? 1 : 0;
    EXPECT_EQ(old, 4);
    for (void* b : again) GiveBackRecycledBlock(b, kSize);
}

}  // namespace
