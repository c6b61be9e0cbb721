#include "engine/rx/message_broker.h"

namespace engine {

MessageBroker& MessageBroker::Default() { return Engine::Current().GetSystem<MessageBroker>(); }

std::size_t MessageBroker::NextSlot() {
    static std::size_t next = 0;
    return next++;
}

}  // namespace engine
