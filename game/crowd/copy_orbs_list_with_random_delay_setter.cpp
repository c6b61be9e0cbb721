#include "game/crowd/copy_orbs_list_with_random_delay_setter.h"

#include <cstdint>
#include <random>

#include "engine/core/random.h"
#include "engine/core/uniform_draw.h"
#include "game/crowd/delayed_copy_orb.h"

namespace {
// Uniform over the closed unit range: both 0 and 1 can come out, so both ends of the delay
// range are reachable. Drawn from the engine's generator, so --seed repeats the delays.
float CopyOrbsClosedUnitDraw() {
    constexpr std::uint32_t steps = 1u << 24;
    return static_cast<float>(engine::UniformInt(engine::Random::generator(), std::uint32_t{0}, steps)) /
           static_cast<float>(steps);
}
}  // namespace

void CopyOrbsListWithRandomDelaySetter::Start() {
    if (!isManualDelay) _initialDelay = kMinDelay + (kMaxDelay - kMinDelay) * CopyOrbsClosedUnitDraw();
    for (auto& orb : copyOrbsList) orb->SetInitialDelay(_initialDelay);
}
