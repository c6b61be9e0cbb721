/*
 * Fills the Text beside it once, at Start. The label subscribes on the default broker for a
 * LevelService, then publishes the request and reads the number from the reference its handler has
 * stored. The subscription has to come first, because the answer arrives while the publish is
 * still running.
 */
#include "game/dance/level_number_label.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/rx/message_broker.h"
#include "engine/ui/text.h"
#include "runtime/extensions/message_extension.h"
#include "runtime/service/level_service.h"
#include "runtime/service/messages/get_level_service_message.h"

using Vantrel::Runtime::Service::LevelService;

void LevelNumberLabel::Start() {
    auto text = gameObject().GetComponent<engine::Text>();
    if (!text) {
        engine::Log::Error("{}: LevelNumberLabel needs a Text on its object", gameObject().name);
        return;
    }
    // The handler captures this, so AddTo binds the subscription to the component and it cannot
    // outlive the label.
    engine::MessageBroker::Default()
        .Receive<engine::Ref<LevelService>>()
        .Subscribe([this](const engine::Ref<LevelService>& service) { _levelService = service; })
        .AddTo(*this);
    // The service answers before the publish returns.
    Vantrel::Runtime::Extensions::MessageExtension::Publish(
        Vantrel::Runtime::Service::Messages::GetLevelServiceMessage());
    if (!_levelService) {
        engine::Log::Error("{}: no level service answered; the level number stays unset", gameObject().name);
        return;
    }
    const int number = _levelService->GetLevelNumber();
    // Not a level (the playground): no level to name.
    if (number == 0) {
        text->SetEnabled(false);
        return;
    }
    text->text = prefix + std::to_string(number);
}
