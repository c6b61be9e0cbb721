/*
 * Hooks a handler onto each listed orb; powerPerMove is read when the event fires, not at start.
 */
#include "game/finale/dance_twerk_feeder.h"

#include "game/dance/draggable_target.h"
#include "game/finale/twerk_power_controller.h"

void DanceTwerkFeeder::Start() {
    for (auto& orb : orbs)
        orb->OnLoopsEnd.Add(*this, [this] { twerkPowerController->IncreaseTwerkPower(powerPerMove); });
}
