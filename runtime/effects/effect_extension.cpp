/*
 * Turns each static call into an EffectNewStateMessage with the matching state and publishes it.
 * ParticleEffectSwitch receives the message and acts on it if the name is its own.
 */
#include "runtime/effects/effect_extension.h"

#include "runtime/effects/effect_new_state_message.h"
#include "runtime/extensions/message_extension.h"

namespace Vantrel::Runtime::Effects {

namespace {
// NotReceivingEffectMessages can be passed too, but a ParticleEffectSwitch with that name never
// subscribes, so none of them reacts.
void PublishEffectState(GlobalEffect globalEffect, EffectState state) {
    Extensions::MessageExtension::Publish(EffectNewStateMessage(globalEffect, state));
}
}  // namespace

void EffectExtension::Play(GlobalEffect globalEffect) {
    PublishEffectState(globalEffect, EffectState::Play);
}
void EffectExtension::Pause(GlobalEffect globalEffect) {
    PublishEffectState(globalEffect, EffectState::Pause);
}
void EffectExtension::Stop(GlobalEffect globalEffect) {
    PublishEffectState(globalEffect, EffectState::Stop);
}
void EffectExtension::Restart(GlobalEffect globalEffect) {
    PublishEffectState(globalEffect, EffectState::Restart);
}

}  // namespace Vantrel::Runtime::Effects
