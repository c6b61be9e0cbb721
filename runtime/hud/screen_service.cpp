/*
 * Switches the two end screens on and off in answer to the end-of-game message on the bus.
 */
#include "runtime/hud/screen_service.h"

#include "engine/core/game_object.h"
#include "engine/rx/disposable.h"
#include "engine/rx/message_broker.h"
#include "runtime/service/messages/end_game_message.h"

namespace Vantrel::Runtime::HUD {

void ScreenService::Awake() {
    // Both screens are hidden before the subscription, so neither shows until a result arrives.
    victoryScreen->gameObject().SetActive(false);
    defeatScreen->gameObject().SetActive(false);
    auto& bus = engine::MessageBroker::Default();
    bus.Receive<engine::Ref<Service::LevelService>>()
        .Subscribe([this](const engine::Ref<Service::LevelService>& service) { _levelService = service; })
        .AddTo(*this);
    // The first result is final: Take(1) ends the subscription, so a later message cannot swap the
    // screens.
    bus.Receive<Service::Messages::EndGameMessage>()
        .Take(1)
        .Subscribe([this](const Service::Messages::EndGameMessage& message) {
            victoryScreen->gameObject().SetActive(message.IsWin());
            defeatScreen->gameObject().SetActive(!message.IsWin());
        })
        .AddTo(*this);
}

}  // namespace Vantrel::Runtime::HUD
