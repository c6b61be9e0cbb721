/*
 * Measures a float range and draws from it; reversed bounds, 5 to 2, still measure 3.
 */
#include "runtime/utility/float_range.h"

#include <cmath>

#include "runtime/math/random_f.h"

namespace Vantrel::Runtime::Utility {

float FloatRange::Length() const {
    return std::fabs(max - min);
}

float FloatRange::RandomFromRange() const {
    return Math::RandomF::Float(min, max);
}

}  // namespace Vantrel::Runtime::Utility
