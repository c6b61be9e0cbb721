/*
 * Checks arithmetic helpers at the edges where their int and float forms behave differently. Abs
 * and Square wrap when an int result does not fit, while Pow throws. Clamp writes to its argument,
 * so its test looks at both the returned value and the variable.
 */
#include "runtime/extensions/quick_math_extensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <type_traits>

using Vantrel::Runtime::Extensions::QuickMathExtensions;

namespace {

constexpr int kMinInt = std::numeric_limits<int>::min();

TEST(QuickMathExtensionsTest, AbsAndNegative) {
    EXPECT_EQ(QuickMathExtensions::Abs(-2.5f), 2.5f);
    EXPECT_EQ(QuickMathExtensions::Abs(-7), 7);
    EXPECT_EQ(QuickMathExtensions::Abs(kMinInt), kMinInt) << "wraps instead of overflowing";

    static_assert(std::is_same_v<decltype(QuickMathExtensions::Negative(3)), float>);
    EXPECT_EQ(QuickMathExtensions::Negative(3), -3.f);
    EXPECT_EQ(QuickMathExtensions::Negative(-3), -3.f);
    EXPECT_EQ(QuickMathExtensions::Negative(-2.5f), -2.5f);
    EXPECT_EQ(QuickMathExtensions::Negative(2.5f), -2.5f);
    EXPECT_TRUE(std::signbit(QuickMathExtensions::Negative(0.f))) << "the sign bit is set even for 0";
    // The float result is exact because 2147483648 is a power of two.
    EXPECT_EQ(QuickMathExtensions::Negative(kMinInt), -2147483648.f);
}

TEST(QuickMathExtensionsTest, SquareWrapsInIntegers) {
    EXPECT_EQ(QuickMathExtensions::Square(-1.5f), 2.25f);
    EXPECT_EQ(QuickMathExtensions::Square(-12), 144);
    // 65536 squared is exactly 2^32, which leaves 0 in 32 bits. 46341 is the smallest positive int
    // whose square does not fit: 2147488281 - 4294967296 = -2147479015.
    EXPECT_EQ(QuickMathExtensions::Square(65536), 0);
    EXPECT_EQ(QuickMathExtensions::Square(46341), -2147479015);
}

TEST(QuickMathExtensionsTest, ClampChangesTheArgumentAndReturnsIt) {
    struct Case {
        float a, min, max, expected;
    } cases[] = {{-1, 0, 1, 0}, {2, 0, 1, 1}, {0.5f, 0, 1, 0.5f}, {5, 10, 0, 10} /* min is checked first */};
    for (const auto& c : cases) {
        float a = c.a;
        EXPECT_EQ(QuickMathExtensions::Clamp(a, c.min, c.max), c.expected) << c.a;
        EXPECT_EQ(a, c.expected) << c.a;
        // Doubling turns 0.5 into the whole number 1, so one table serves ints too: {5, 10, 0}
        // becomes 10 with bounds 20 and 0, giving 20.
        int i = static_cast<int>(c.a * 2);
        const int expected = static_cast<int>(c.expected * 2);
        EXPECT_EQ(QuickMathExtensions::Clamp(i, static_cast<int>(c.min * 2), static_cast<int>(c.max * 2)),
                  expected);
        EXPECT_EQ(i, expected);
    }
}

TEST(QuickMathExtensionsTest, PowInIntegersTruncatesTheSinglePrecisionResult) {
    EXPECT_EQ(QuickMathExtensions::Pow(2, 10), 1024);
    EXPECT_EQ(QuickMathExtensions::Pow(-2, 3), -8);
    EXPECT_EQ(QuickMathExtensions::Pow(2, -1), 0);  // 0.5 truncated
    // -2^31 just fits an int, while +2^31 is one past the maximum and throws.
    EXPECT_EQ(QuickMathExtensions::Pow(-2, 31), kMinInt);
    EXPECT_THROW(QuickMathExtensions::Pow(2, 31), std::overflow_error);
    EXPECT_THROW(QuickMathExtensions::Pow(0, -1), std::overflow_error);  // infinity
    EXPECT_FLOAT_EQ(QuickMathExtensions::Pow(9.f, 0.5f), 3.f);
}

}  // namespace
