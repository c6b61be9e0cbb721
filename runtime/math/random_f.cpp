#include "runtime/math/random_f.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace Vantrel::Runtime::Math {

std::mt19937_64& RandomF::Seed() {
    static std::mt19937_64 generator(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return generator;
}

int RandomF::Int() {
    return Int(0, std::numeric_limits<int>::max() - 1);
}

int RandomF::Int(int min, int max) {
    if (min > max)
        throw std::out_of_range("RandomF.Int: min " + std::to_string(min) + " is greater than max " +
                                std::to_string(max));
    return std::uniform_int_distribution<int>(min, max)(Seed());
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
    return min + (max - min) * Float();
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
