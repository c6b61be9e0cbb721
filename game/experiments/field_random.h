#pragma once
// The field's generator draws: uniform doubles in [0, 1), 1 itself never (53 random bits).
#include <random>

namespace FieldRandom {

inline double NextDouble(std::mt19937_64& rand) {
    return static_cast<double>(rand() >> 11) * 0x1.0p-53;
}

}  // namespace FieldRandom
