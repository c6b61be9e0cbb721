/*
 * Small scalar operations on float and int32 values. The float forms follow the standard math
 * functions, while the int32 forms define their own behaviour at the edges of the range: Abs and
 * Square wrap, and Pow throws.
 */
#include "runtime/extensions/quick_math_extensions.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace Vantrel::Runtime::Extensions {

float QuickMathExtensions::Abs(float a) {
    return std::fabs(a);
}

std::int32_t QuickMathExtensions::Abs(std::int32_t a) {
    // The subtraction is done unsigned because negating the lowest int32 as a signed value would
    // be undefined behaviour.
    return a < 0 ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(a)) : a;
}

float QuickMathExtensions::Negative(float a) {
    return -std::fabs(a);
}

float QuickMathExtensions::Negative(std::int32_t a) {
    return -std::fabs(static_cast<float>(a));
}

float QuickMathExtensions::Square(float a) {
    return a * a;
}

std::int32_t QuickMathExtensions::Square(std::int32_t a) {
    // Unsigned multiplication wraps by definition, where a signed overflow would be undefined:
    // 65536 squared gives 0.
    const auto u = static_cast<std::uint32_t>(a);
    return static_cast<std::int32_t>(u * u);
}

float QuickMathExtensions::Clamp(float& a, float min, float max) {
    // NaN fails both comparisons and is left as it is.
    if (a < min)
        a = min;
    else if (a > max)
        a = max;
    return a;
}

std::int32_t QuickMathExtensions::Clamp(std::int32_t& a, std::int32_t min, std::int32_t max) {
    if (a < min)
        a = min;
    else if (a > max)
        a = max;
    return a;
}

float QuickMathExtensions::Pow(float a, float p) {
    return std::pow(a, p);
}

std::int32_t QuickMathExtensions::Pow(std::int32_t a, std::int32_t p) {
    // Above 2^24 a float cannot hold every whole number, so large results may be off: 3^16 is
    // 43046721, but the nearest float is 43046720.
    const float r = std::trunc(std::pow(static_cast<float>(a), static_cast<float>(p)));
    // 2^31 is the first float past the int32 range; −2^31 itself still fits.
    if (!(r >= -2147483648.f && r < 2147483648.f))
        throw std::overflow_error("QuickMathExtensions.Pow: " + std::to_string(a) + " to the power " +
                                  std::to_string(p) + " does not fit an int32");
    return static_cast<std::int32_t>(r);
}

}  // namespace Vantrel::Runtime::Extensions
