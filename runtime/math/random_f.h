#pragma once
// The game's one random source: a process-wide generator, made on first use and seeded from
// the engine's seed (engine::Random: --seed, else the clock), reseeded whenever that is.
// Int draws include max; Float draws exclude it.
#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace Vantrel::Runtime::Math {

class RandomF {
public:
    static std::mt19937_64& Seed();

    // A non-negative int32 below the largest one.
    static int Int();
    // Uniform from min to max, both included; std::out_of_range when min > max.
    static int Int(int min, int max);
    static int IntFromZero(int max);
    // Uniform from 0 (included) to 1 (excluded), drawn in double precision.
    static float Float();
    // min + (max - min) × Float(), in single precision (min may exceed max); never max.
    static float Float(float min, float max);
    // Float(min, max) for a given draw `unit` from [0, 1): the result is kept off max.
    static float Between(float min, float max, float unit);
    // x, y and z drawn in that order.
    static engine::Vector3 Vector3(const engine::Vector3& min, const engine::Vector3& max);

    // Reseeds the generator, so a test sees a known sequence.
    static void ResetForTests(std::uint64_t seed);
};

}  // namespace Vantrel::Runtime::Math
