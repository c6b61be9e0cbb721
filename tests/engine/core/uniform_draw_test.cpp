// The browser build draws with these instead of the standard's distributions; on the desktop
// they must give exactly what libstdc++'s give, or every seeded run would change.
#include "engine/core/uniform_draw.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <random>

using namespace engine;

namespace {

constexpr int kDraws = 2000;

template <typename T, typename G>
void ExpectSameInts(std::uint64_t seed, T min, T max) {
    G mine(static_cast<typename G::result_type>(seed));
    G standard = mine;
    std::uniform_int_distribution<T> d(min, max);
    for (int i = 0; i < kDraws; ++i) {
        const T expected = d(standard);
        const T got = UniformInt(mine, min, max);
        ASSERT_EQ(got, expected) << "draw " << i << " of [" << min << ", " << max << "], seed " << seed;
        ASSERT_GE(got, min);
        ASSERT_LE(got, max);
    }
}

TEST(UniformDrawTest, IntegersMatchTheDesktopLibrary) {
    for (std::uint64_t seed : {7ull, 12345ull}) {
        // A one-value range, small ones (with rejections at odd sizes), signed and unsigned,
        // the whole type, and a 32-bit engine as the particle systems use.
        ExpectSameInts<int, std::mt19937_64>(seed, 3, 3);
        ExpectSameInts<int, std::mt19937_64>(seed, 0, 1);
        ExpectSameInts<int, std::mt19937_64>(seed, -5, 6);
        ExpectSameInts<int, std::mt19937_64>(seed, 0, INT_MAX - 1);
        ExpectSameInts<int, std::mt19937_64>(seed, INT_MIN, INT_MAX);
        ExpectSameInts<std::uint32_t, std::mt19937_64>(seed, 0, 1u << 24);
        ExpectSameInts<std::uint64_t, std::mt19937_64>(seed, 0, UINT64_MAX);
        ExpectSameInts<std::uint64_t, std::mt19937_64>(seed, 10, (1ull << 63) + 12345);
        ExpectSameInts<int, std::mt19937>(seed, -100, 1000);
        ExpectSameInts<unsigned, std::mt19937>(seed, 0, UINT_MAX);
    }
}

TEST(UniformDrawTest, FloatsMatchTheDesktopLibrary) {
    struct Case {
        float min, max;
    };
    for (const Case c : {Case{0.f, 1.f}, Case{-2.5f, 7.25f}, Case{1e-3f, 2e-3f}, Case{-1e6f, 1e6f}}) {
        std::mt19937_64 mine(99);
        std::mt19937_64 standard = mine;
        std::uniform_real_distribution<float> d(c.min, c.max);
        for (int i = 0; i < kDraws; ++i)
            ASSERT_EQ(UniformFloat(mine, c.min, c.max), d(standard))
                << "draw " << i << " of [" << c.min << ", " << c.max << ")";
    }
}

// The top of the engine's range rounds to 1 as a float; the unit draw stays below it.
TEST(UniformDrawTest, UnitFloatStaysBelowOne) {
    struct Top {
        using result_type = std::uint64_t;
        static constexpr result_type min() { return 0; }
        static constexpr result_type max() { return UINT64_MAX; }
        result_type operator()() { return UINT64_MAX; }
    } top;
    EXPECT_LT(UniformUnitFloat(top), 1.f);
    EXPECT_EQ(UniformUnitFloat(top), std::nextafter(1.f, 0.f));
}

}  // namespace
