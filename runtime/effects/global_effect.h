#pragma once
#include <cstdint>

namespace Vantrel::Runtime::Effects {

// The name a particle effect answers to on the bus.
enum class GlobalEffect : std::int32_t {
    NotReceivingEffectMessages = 0,  // driven by direct calls only
    SpeedLanes = 1,
    Confetti = 2,
    Test = 1000,
};

}  // namespace Vantrel::Runtime::Effects
