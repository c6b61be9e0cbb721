#include "runtime/math/random_f.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

using engine::Vector3;
using Vantrel::Runtime::Math::RandomF;

namespace {

class RandomFTest : public testing::Test {
protected:
    RandomFTest() { RandomF::ResetForTests(20240601); }
};

TEST_F(RandomFTest, IntIncludesBothBoundsUniformly) {
    std::array<int, 5> counts{};
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        const int v = RandomF::Int(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        ++counts[static_cast<std::size_t>(v + 2)];
    }
    for (int c : counts)
        EXPECT_NEAR(c, draws / 5, draws / 5 * 0.1) << "each value about a fifth of the draws";
    for (int i = 0; i < 100; ++i) EXPECT_EQ(RandomF::Int(3, 3), 3);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_GE(RandomF::Int(), 0);
        const int z = RandomF::IntFromZero(1);
        EXPECT_TRUE(z == 0 || z == 1);
    }
    EXPECT_THROW(RandomF::Int(5, 3), std::out_of_range);
    EXPECT_THROW(RandomF::IntFromZero(-1), std::out_of_range);
}

TEST_F(RandomFTest, FloatExcludesMax) {
    float lowest = 1, highest = 0;
    for (int i = 0; i < 20000; ++i) {
        const float r = RandomF::Float();
        ASSERT_GE(r, 0.f);
        ASSERT_LT(r, 1.f);
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
        const float s = RandomF::Float(-4, 6);
        ASSERT_GE(s, -4.f);
        ASSERT_LT(s, 6.f);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_EQ(RandomF::Float(2, 2), 2.f);
    // Bounds are not ordered: the draw runs from min towards max.
    for (int i = 0; i < 100; ++i) {
        const float r = RandomF::Float(5, 3);
        EXPECT_LE(r, 5.f);
        EXPECT_GT(r, 3.f);
    }
}

TEST_F(RandomFTest, VectorDrawsXThenYThenZAndSeedsRepeat) {
    const Vector3 min(0, 10, -5), max(1, 20, -4);
    RandomF::ResetForTests(7);
    const Vector3 v = RandomF::Vector3(min, max);
    RandomF::ResetForTests(7);
    const float x = RandomF::Float(0, 1);
    const float y = RandomF::Float(10, 20);
    const float z = RandomF::Float(-5, -4);
    EXPECT_EQ(v, Vector3(x, y, z));
    EXPECT_NE(x, RandomF::Float(0, 1)) << "the generator moves on";
}

}  // namespace
