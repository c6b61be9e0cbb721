/*
 * Lists the commands an effect message can carry, with explicit numeric values.
 */
#pragma once
#include <cstdint>

namespace Vantrel::Runtime::Effects {

enum class EffectState : std::int32_t {
    Play = 0,
    Pause = 1,
    Stop = 2,
    Restart = 3,
};

}  // namespace Vantrel::Runtime::Effects
