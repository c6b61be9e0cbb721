#pragma once
// A particle effect that answers to a name on the bus (EffectExtension), so any code can
// play or stop it without a reference. Several switches may share a name and act together.
// It listens from creation until its object is destroyed, also while inactive.
#include "engine/core/component.h"
#include "engine/render/particle_system.h"
#include "runtime/effects/effect_state.h"
#include "runtime/effects/global_effect.h"

namespace Vantrel::Runtime::Effects {

class ParticleEffectSwitch : public engine::Component {
public:
    GlobalEffect globalEffectName = GlobalEffect::NotReceivingEffectMessages;

    GlobalEffect Name() const { return globalEffectName; }
    // The particle system's main settings; MissingReferenceError without a particle system.
    engine::ParticleSystem::MainModule& MainModule() const { return _particleSystem->main; }

    // A running effect is left alone, not restarted.
    void Play();
    // Stops emitting; particles already alive finish their lives.
    void Stop();
    // From the beginning, also when it is running.
    void Restart();
    void Pause();
    // Keeps the world placement; returns the switch so that calls chain.
    ParticleEffectSwitch& DetachFromParent();

protected:
    void Awake() override;

private:
    void ChangeEffectState(EffectState newEffectState);

    engine::Ref<engine::ParticleSystem> _particleSystem;
};

}  // namespace Vantrel::Runtime::Effects
