/*
 * Carries an effect name and the requested state from EffectExtension to the switches, which
 * filter on the name and then apply the state.
 */
#pragma once
#include "runtime/effects/effect_state.h"
#include "runtime/effects/global_effect.h"
#include "runtime/general_use_interfaces/i_message.h"

namespace Vantrel::Runtime::Effects {

// Every switch of that name takes the new state.
class EffectNewStateMessage final : public GeneralUseInterfaces::IMessage {
public:
    // Both values are set here and have no setters, so receivers can share one message by const
    // reference.
    EffectNewStateMessage(GlobalEffect globalEffectName, EffectState newEffectState)
        : globalEffectName_(globalEffectName), newEffectState_(newEffectState) {}
    GlobalEffect GlobalEffectName() const { return globalEffectName_; }
    EffectState NewEffectState() const { return newEffectState_; }

private:
    GlobalEffect globalEffectName_;
    EffectState newEffectState_;
};

}  // namespace Vantrel::Runtime::Effects
