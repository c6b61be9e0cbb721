#include "runtime/hud/screen_base.h"

#include "engine/rx/disposable.h"
#include "engine/rx/message_broker.h"
#include "runtime/extensions/message_extension.h"
#include "runtime/service/messages/get_level_service_message.h"

namespace Vantrel::Runtime::HUD {

void ScreenBase::Awake() {
    Bind();
}

void ScreenBase::Bind() {
    engine::MessageBroker::Default()
        .Receive<engine::Ref<Service::LevelService>>()
        .Subscribe([this](const engine::Ref<Service::LevelService>& service) { _levelService = service; })
        .AddTo(*this);
}

void ScreenBase::Start() {
    // The service answers before the publish returns, so derived start handlers have it.
    if (buttonNextLevel) Extensions::MessageExtension::Publish(Service::Messages::GetLevelServiceMessage());
}

}  // namespace Vantrel::Runtime::HUD
