#pragma once
#include <concepts>

#include "engine/rx/message_broker.h"
#include "runtime/general_use_interfaces/i_message.h"

namespace Vantrel::Runtime::Extensions {

struct MessageExtension {
    // Publishes on the bus under the message's own static type.
    template <typename T>
    requires std::derived_from<T, GeneralUseInterfaces::IMessage>
    static void Publish(const T& message) { engine::MessageBroker::Default().Publish<T>(message); }
};

}  // namespace Vantrel::Runtime::Extensions
