/*
 * Checks the ranges, seeding and draw order of RandomF, whose generator is static state shared by
 * its calls. The fixture reseeds it with a fixed number before each test, so the statistical
 * checks do not vary from run to run. Between takes the unit draw as an argument, which lets the
 * rounding near max be tested with chosen values instead of waiting for a rare draw.
 */
#include "runtime/math/random_f.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/core/random.h"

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
        // Asserts rather than expects, because a value outside -2..2 would index past the five
        // counters below, where -2 maps to 0 and 2 to 4.
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        ++counts[static_cast<std::size_t>(v + 2)];
    }
    // 20000 draws over five values is 4000 each, with 400 allowed either way.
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
    // About 20 of the 20000 draws should fall within 0.001 of each end, so a generator that stays
    // away from its ends fails here.
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    // An empty range gives its bound, the one case where max itself comes back.
    EXPECT_EQ(RandomF::Float(2, 2), 2.f);
    // Bounds are not ordered: the draw runs from min towards max.
    for (int i = 0; i < 100; ++i) {
        const float r = RandomF::Float(5, 3);
        EXPECT_LE(r, 5.f);
        EXPECT_GT(r, 3.f);
    }
}

TEST_F(RandomFTest, ADrawJustBelowOneStaysOffMax) {
    // The largest float below 1. In the range 1..2 it gives 2 - 2^-24, which has no float of its
    // own and rounds up to 2.
    const float belowOne = std::nextafter(1.f, 0.f);
    struct Case {
        float min, max, unit;
    };
    // Without the clamp each of these rounds onto max.
    for (const Case& c : {Case{1, 2, belowOne}, Case{5, 3, belowOne}, Case{100, 101, 0.9999999f}}) {
        const float v = RandomF::Between(c.min, c.max, c.unit);
        // Stepping from max back towards min also suits the reversed range: for 5..3 it is the
        // float just above 3.
        EXPECT_EQ(v, std::nextafter(c.max, c.min))
            << c.min << ".." << c.max << " gives the value next to max";
    }
    EXPECT_LT(RandomF::Between(-4, 6, belowOne), 6.f);
    // In 0..1 the draw is itself a valid result below max, so it must pass through unchanged.
    EXPECT_EQ(RandomF::Between(0, 1, belowOne), belowOne);
    EXPECT_EQ(RandomF::Between(2, 4, 0.5f), 3.f);
    EXPECT_EQ(RandomF::Between(2, 4, 0.f), 2.f);
    EXPECT_EQ(RandomF::Between(2, 2, belowOne), 2.f);
}

TEST_F(RandomFTest, FollowsTheEngineSeedOnItsOwnStream) {
    const auto draws = [] {
        std::vector<float> out;
        for (int i = 0; i < 8; ++i) out.push_back(RandomF::Float());
        out.push_back(static_cast<float>(RandomF::Int(0, 1000000)));
        return out;
    };
    engine::Random::InitState(42);
    const auto first = draws();
    RandomF::Float();  // the generator moves on; the next reseed starts it over
    engine::Random::InitState(42);
    EXPECT_EQ(draws(), first);
    engine::Random::InitState(43);
    EXPECT_NE(draws(), first);
    engine::Random::InitState(42);
    std::vector<float> engineDraws;
    for (int i = 0; i < 8; ++i) engineDraws.push_back(engine::Random::value());
    // Only the first eight values are compared, since the ninth in `first` is an Int draw.
    EXPECT_NE(std::vector<float>(first.begin(), first.begin() + 8), engineDraws)
        << "not the engine's numbers";
}

TEST_F(RandomFTest, VectorDrawsXThenYThenZAndSeedsRepeat) {
    const Vector3 min(0, 10, -5), max(1, 20, -4);
    RandomF::ResetForTests(7);
    const Vector3 v = RandomF::Vector3(min, max);
    RandomF::ResetForTests(7);
    // Drawn in separate statements because C++ leaves the evaluation order of function arguments
    // open; three calls inside Vector3(...) could land on the wrong axes.
    const float x = RandomF::Float(0, 1);
    const float y = RandomF::Float(10, 20);
    const float z = RandomF::Float(-5, -4);
    EXPECT_EQ(v, Vector3(x, y, z));
    EXPECT_NE(x, RandomF::Float(0, 1)) << "the generator moves on";
}

}  // namespace
