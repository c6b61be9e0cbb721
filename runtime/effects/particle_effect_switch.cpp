/*
 * Connects a particle system to the message bus: Awake subscribes to state messages, keeps those
 * with this switch's name and passes their state to ChangeEffectState, which calls the same public
 * methods that direct callers use.
 */
#include "runtime/effects/particle_effect_switch.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/rx/disposable.h"
#include "engine/rx/message_broker.h"
#include "runtime/effects/effect_new_state_message.h"

namespace Vantrel::Runtime::Effects {

void ParticleEffectSwitch::Awake() {
    // Fetched before the early return, because a switch driven by direct calls needs it as well.
    _particleSystem = GetComponent<engine::ParticleSystem>();
    // This is decided once. A switch that starts with this name stays off the bus even if it is
    // renamed later, while one that did subscribe has its current name compared at each message.
    if (globalEffectName == GlobalEffect::NotReceivingEffectMessages) return;
    engine::MessageBroker::Default()
        .Receive<EffectNewStateMessage>()
        .Filter([this](const EffectNewStateMessage& m) { return m.GlobalEffectName() == globalEffectName; })
        .Subscribe([this](const EffectNewStateMessage& m) { ChangeEffectState(m.NewEffectState()); })
        .AddTo(*this);
}

void ParticleEffectSwitch::ChangeEffectState(EffectState newEffectState) {
    // There is no default branch, so a value outside the four states is ignored.
    switch (newEffectState) {
        case EffectState::Play:
            Play();
            break;
        case EffectState::Pause:
            Pause();
            break;
        case EffectState::Stop:
            Stop();
            break;
        case EffectState::Restart:
            Restart();
            break;
    }
}

void ParticleEffectSwitch::Play() {
    if (!_particleSystem->isPlaying()) _particleSystem->Play(true);
}

void ParticleEffectSwitch::Stop() {
    _particleSystem->Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
}

void ParticleEffectSwitch::Pause() {
    _particleSystem->Pause(true);
}

void ParticleEffectSwitch::Restart() {
    Stop();
    Play();
}

ParticleEffectSwitch& ParticleEffectSwitch::DetachFromParent() {
    transform().SetParent(nullptr, true);
    return *this;
}

}  // namespace Vantrel::Runtime::Effects
