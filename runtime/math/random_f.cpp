#include "runtime/math/random_f.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/random.h"
#include "engine/core/uniform_draw.h"

namespace Vantrel::Runtime::Math {

namespace {
// A stream of its own from the engine's seed (splitmix64 of a fixed offset), so RandomF
// does not repeat the engine generator's numbers.
std::uint64_t RandomFStreamSeed(std::uint64_t seed) {
    std::uint64_t z = seed + 0x52616e646f6d46ULL + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
}  // namespace

std::mt19937_64& RandomF::Seed() {
    // Follows the engine's seed (given with --seed, else from the clock), now and at every reseed.
    static std::mt19937_64& generator = []() -> std::mt19937_64& {
        static std::mt19937_64 g;
        engine::Random::OnSeed([](std::uint64_t seed) { g.seed(RandomFStreamSeed(seed)); });
        return g;
    }();
    return generator;
}

int RandomF::Int() {
    return Int(0, std::numeric_limits<int>::max() - 1);
}

int RandomF::Int(int min, int max) {
    if (min > max)
        throw std::out_of_range("RandomF.Int: min " + std::to_string(min) + " is greater than max " +
                                std::to_string(max));
    return engine::UniformInt(Seed(), min, max);
}

int RandomF::IntFromZero(int max) {
    return Int(0, max);
}

float RandomF::Float() {
    // The top 53 bits make a double in [0, 1) exactly; the conversion to float may round a
    // value just below 1 up to 1, which would break the excluded bound.
    const double r = static_cast<double>(Seed()() >> 11) * 0x1.0p-53;
    const float f = static_cast<float>(r);
    return f < 1.f ? f : std::nextafter(1.f, 0.f);
}

float RandomF::Float(float min, float max) {
    return Between(min, max, Float());
}

float RandomF::Between(float min, float max, float unit) {
    const float v = min + (max - min) * unit;
    // Single-precision rounding can land on max (1 + (2 - 1) × 0.99999994 is 2); max stays out.
    if (min < max && v >= max) return std::nextafter(max, min);
    if (min > max && v <= max) return std::nextafter(max, min);
    return v;
}

engine::Vector3 RandomF::Vector3(const engine::Vector3& min, const engine::Vector3& max) {
    const float x = Float(min.x, max.x);
    const float y = Float(min.y, max.y);
    const float z = Float(min.z, max.z);
    return {x, y, z};
}

void RandomF::ResetForTests(std::uint64_t seed) {
    Seed().seed(seed);
}

}  // namespace Vantrel::Runtime::Math
