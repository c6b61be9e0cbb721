#pragma once
// The process-wide random generator. Seeded from the clock unless a seed is given. Other
// generators of the process (the game's own) follow the same seed through OnSeed, so one
// seed makes a whole run reproducible.
#include <cstdint>
#include <functional>
#include <random>

namespace engine {

class Random {
public:
    // Reseeds this generator and every OnSeed listener.
    static void InitState(std::uint64_t seed);
    static std::uint64_t seed();
    // Calls `reseed` with the current seed now and with the new one at every InitState.
    static void OnSeed(std::function<void(std::uint64_t)> reseed);
    // Uniform in [min, max) for floats; [min, max) for ints, as common engines do
    // (callers that need max included add one).
    static float Range(float min, float max);
    static int Range(int min, int max);
    static float value();  // [0, 1]
    static std::mt19937_64& generator();
};

}  // namespace engine
