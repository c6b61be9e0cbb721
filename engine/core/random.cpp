/*
 * Serves each draw from one shared generator, created on first use, so a result depends on the
 * seed and the draws before it; reseeding restarts the sequence, then tells the listeners in
 * registration order.
 */
#include "engine/core/random.h"

#include <chrono>
#include <stdexcept>
#include <vector>

#include "engine/core/uniform_draw.h"

namespace engine {
namespace {

struct RandomState {
    // Declared before gen, since members initialise in declaration order and gen is built from it.
    std::uint64_t seed;
    std::mt19937_64 gen;
    std::vector<std::function<void(std::uint64_t)>> listeners;
    RandomState()
        : seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
               static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())),
          gen(seed) {}
};

RandomState& S() {
    static RandomState s;
    return s;
}

}  // namespace

void Random::InitState(std::uint64_t seed) {
    S().seed = seed;
    S().gen.seed(seed);
    for (auto& reseed : S().listeners) reseed(seed);
}

void Random::OnSeed(std::function<void(std::uint64_t)> reseed) {
    reseed(S().seed);
    S().listeners.push_back(std::move(reseed));
}

std::uint64_t Random::seed() {
    return S().seed;
}

float Random::Range(float min, float max) {
    // Written negated so that a NaN bound also returns min.
    if (!(min < max)) return min;
    const float v = UniformFloat(S().gen, min, max);
    return v < max ? v : min;  // the draw may round up to max
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // max exceeds min here, so the subtraction cannot overflow; Range(0, 3) passes 0 and 2.
    return UniformInt(S().gen, min, max - 1);
}

float Random::value() {
    return UniformFloat(S().gen, 0.f, 1.f);
}

std::mt19937_64& Random::generator() {
    return S().gen;
}

}  // namespace engine
