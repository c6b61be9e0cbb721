#pragma once
#include "engine/rx/message_broker.h"

namespace Vantrel::Runtime::SlowMotion::Message {

// True slows down to SlowMotion's default slow-motion scale, false goes back to normal speed.
class SlowMotionBoolMessage final {
public:
    explicit SlowMotionBoolMessage(bool newState) : newState_(newState) {}
    bool NewState() const { return newState_; }

    static void Publish(bool newState) {
        engine::MessageBroker::Default().Publish<SlowMotionBoolMessage>(SlowMotionBoolMessage(newState));
    }

private:
    bool newState_;
};

}  // namespace Vantrel::Runtime::SlowMotion::Message
