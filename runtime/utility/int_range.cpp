/*
 * Measures an int range without wrapping and draws from it.
 */
#include "runtime/utility/int_range.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "runtime/math/random_f.h"

namespace Vantrel::Runtime::Utility {

int IntRange::Length() const {
    // Widened before subtracting: -1 to 2147483647 is 2147483648, which the check below refuses,
    // where an int subtraction would be undefined behaviour. The sign is dropped in 64 bits too,
    // so reversed bounds work.
    const std::int64_t d = static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min);
    const std::int64_t length = d < 0 ? -d : d;
    if (length > std::numeric_limits<int>::max())
        throw std::overflow_error("IntRange.Length: the range from " + std::to_string(min) + " to " +
                                  std::to_string(max) + " is longer than an int32 holds");
    return static_cast<int>(length);
}

int IntRange::RandomFromRange() const {
    return Math::RandomF::Int(min, max);
}

}  // namespace Vantrel::Runtime::Utility
