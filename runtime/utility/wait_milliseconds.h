#pragma once
// Waits given in seconds become whole milliseconds by flooring, the product taken in 32-bit
// floats as the seconds are stored (0.25 s is 250 ms).
#include <cmath>

namespace Vantrel::Runtime::Utility {

inline int WaitMilliseconds(float seconds) {
    return static_cast<int>(std::floor(seconds * 1000.f));
}

}  // namespace Vantrel::Runtime::Utility
