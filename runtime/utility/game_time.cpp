/*
 * Serves time values from one snapshot shared by the whole process. Each getter goes through Get,
 * which fills the empty store, so values read at different times still stem from one moment.
 */
#include "runtime/utility/game_time.h"

#include <optional>

#include "engine/core/time.h"

namespace Vantrel::Runtime::Utility {
namespace {

struct Snapshot {
    float multiplier;
    float slowDeltaTime;
    float slowDeltaTimeWithMultiplier;
    float deltaTimeWithMultiplier;
    float fixedDeltaTimeWithMultiplier;
};

// A function-local static exists from its first use, so a getter called early finds an empty store
// rather than an unbuilt one.
std::optional<Snapshot>& Stored() {
    static std::optional<Snapshot> snapshot;
    return snapshot;
}

// Throws std::logic_error without an engine context; nothing is stored then.
const Snapshot& Get() {
    auto& stored = Stored();
    if (!stored) {
        const float multiplier = 100;
        const float dt = engine::Time::deltaTime();
        const float scale = engine::Time::timeScale();
        // A frame time of 0.02 and a time scale of 0.5 store 100, 0.01, 1 and 2; the fixed step is
        // multiplied but not scaled.
        stored = Snapshot{multiplier, dt * scale, multiplier * dt * scale, multiplier * dt,
                          multiplier * engine::Time::fixedDeltaTime()};
    }
    return *stored;
}

}  // namespace

float GameTime::Multiplier() {
    return Get().multiplier;
}
float GameTime::SlowDeltaTime() {
    return Get().slowDeltaTime;
}
float GameTime::SlowDeltaTimeWithMultiplier() {
    return Get().slowDeltaTimeWithMultiplier;
}
float GameTime::DeltaTimeWithMultiplier() {
    return Get().deltaTimeWithMultiplier;
}
float GameTime::FixedDeltaTimeWithMultiplier() {
    return Get().fixedDeltaTimeWithMultiplier;
}
void GameTime::ResetForTests() {
    Stored().reset();
}

}  // namespace Vantrel::Runtime::Utility
