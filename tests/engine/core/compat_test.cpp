// The browser build's standard library has no floating-point to_chars; its stand-in must
// lead to the same numbers (the preferences file's floats) as the real one here.
#include "engine/core/compat.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Takes f through the library's shortest text and back as a double, so 0.1f gives the double 0.1,
// not the float's widened value. to_chars writes no terminator; printed.ptr marks the end.
double Standard(float f) {
    char text[64];
    const auto printed = std::to_chars(text, text + sizeof text, f);
    double d = 0;
    std::from_chars(text, printed.ptr, d);
    return d;
}

double Fallback(float f) {
    char text[64];
    const auto printed = engine::compat::fallback::ToChars(text, text + sizeof text, f);
    EXPECT_EQ(printed.ec, std::errc());
    double d = 0;
    const auto read = engine::compat::fallback::FromChars(text, printed.ptr, d);
    EXPECT_EQ(read.ec, std::errc());
    EXPECT_EQ(read.ptr, printed.ptr) << "not all of the text was read";
    return d;
}

TEST(CompatTest, ShortestFloatTextReadsBackAsTheStandardOnesDoes) {
    std::vector<float> values = {0.f,      -0.f,  0.1f,       1.f / 3.f,  0.5f,    1.f,
                                 100000.f, 1e20f, 1e-4f,      123456.79f, FLT_MAX, FLT_MIN,
                                 1e-45f,   -2.5f, 16777216.f, 0.3f,       3.4e-39f};
    // The fixed seed repeats the same bit patterns on every run.
    std::mt19937 bits(5);
    while (values.size() < 20000) {
        const std::uint32_t b = static_cast<std::uint32_t>(bits());
        float f;
        std::memcpy(&f, &b, sizeof f);
        // NaN must stay out: it never equals itself, so the comparisons below would fail.
        if (std::isfinite(f)) values.push_back(f);
    }
    for (const float f : values) {
        const double d = Fallback(f);
        ASSERT_EQ(static_cast<float>(d), f) << "does not read back: " << f;
        // Stricter than the float check: "0.1" and "0.100000001" both narrow to 0.1f but are
        // different doubles.
        ASSERT_EQ(d, Standard(f)) << "another double than to_chars leads to, for " << f;
        // Needed for -0.f, which compares equal to 0.f.
        ASSERT_EQ(std::signbit(d), std::signbit(f));
    }
}

TEST(CompatTest, FallbackRejectsWhatItCannotWriteOrRead) {
    // Three chars cannot hold "0.125", which needs five.
    char small[3];
    EXPECT_EQ(engine::compat::fallback::ToChars(small, small + sizeof small, 0.125f).ec,
              std::errc::value_too_large);
    double d = 7;
    for (const char* text : {"", "+1", " 1", "x"}) {
        EXPECT_EQ(engine::compat::fallback::FromChars(text, text + std::strlen(text), d).ec,
                  std::errc::invalid_argument)
            << "'" << text << "'";
        // Still the 7 set before the loop: a failed read must leave its output untouched.
        EXPECT_EQ(d, 7);
    }
}

}  // namespace
