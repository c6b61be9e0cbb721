#pragma once
// Drives named effects without a reference to them: each call publishes on the bus, and
// delivery is synchronous, so the effects have changed when the call returns. A name without
// a switch in the scene does nothing.
#include "runtime/effects/global_effect.h"

namespace Vantrel::Runtime::Effects {

struct EffectExtension {
    static void Play(GlobalEffect globalEffect);
    static void Pause(GlobalEffect globalEffect);
    static void Stop(GlobalEffect globalEffect);
    static void Restart(GlobalEffect globalEffect);
};

}  // namespace Vantrel::Runtime::Effects
