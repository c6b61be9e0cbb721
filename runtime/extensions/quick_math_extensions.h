#pragma once
// Scalar helpers in a float and an int32 form each.
#include <cstdint>

namespace Vantrel::Runtime::Extensions {

struct QuickMathExtensions {
    static float Abs(float a);
    // The lowest int32 stays itself (two's complement wrap), as unchecked negation does.
    static std::int32_t Abs(std::int32_t a);

    // −|a|, with the sign bit set (−0 for 0).
    static float Negative(float a);
    static float Negative(std::int32_t a);

    static float Square(float a);
    // Wraps on overflow.
    static std::int32_t Square(std::int32_t a);

    // Brings `a` into [min, max] in place (min is checked first) and returns the new value.
    static float Clamp(float& a, float min, float max);
    static std::int32_t Clamp(std::int32_t& a, std::int32_t min, std::int32_t max);

    static float Pow(float a, float p);
    // Raised in single precision and truncated toward zero; std::overflow_error when the
    // result is not a number or does not fit an int32.
    static std::int32_t Pow(std::int32_t a, std::int32_t p);
};

}  // namespace Vantrel::Runtime::Extensions
