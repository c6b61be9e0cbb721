#pragma once
// The process-wide random generator. Seeded from the clock unless a seed is given.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void InitState(std::uint64_t seed);
    static std::uint64_t seed();
    // Uniform in [min, max) for floats; [min, max) for ints, as common engines do
    // (callers that need max included add one).
    static float Range(float min, float max);
    static int Range(int min, int max);
    static float value();  // [0, 1]
    static std::mt19937_64& generator();
};

}  // namespace engine
