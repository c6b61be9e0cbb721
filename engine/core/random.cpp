/*
 * Keeps one generator, its seed and the reseed callbacks in a single state built at first use, and
 * draws every number from that generator. Reseeding stores the seed, restarts the generator and
 * then runs the callbacks in the order they were registered, so a callback that reads seed()
 * already gets the new value.
 */
#include "engine/core/random.h"

#include <chrono>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

struct RandomState {
    std::uint64_t seed;
    std::mt19937_64 gen;
    std::vector<std::function<void(std::uint64_t)>> listeners;
    // Member order matters: seed is declared before gen, so it is already mixed from the two
    // clocks when gen is built from it.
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
    // Written as a negation so that a NaN bound also returns min instead of reaching the
    // distribution, which needs ordered bounds.
    if (!(min < max)) return min;
    std::uniform_real_distribution<float> d(min, max);
    float v = d(S().gen);
    return v < max ? v : min;  // the distribution may round up to max
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // This distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(S().gen);
}

float Random::value() {
    std::uniform_real_distribution<float> d(0.f, 1.f);
    return d(S().gen);
}

std::mt19937_64& Random::generator() {
    return S().gen;
}

}  // namespace engine
