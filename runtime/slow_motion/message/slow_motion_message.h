#pragma once
#include "engine/rx/message_broker.h"

namespace Vantrel::Runtime::SlowMotion::Message {

// A time scale reached over a transition time of its own, in seconds of real time.
class SlowMotionMessage final {
public:
    SlowMotionMessage(float targetTimeScale, float transitionTime)
        : targetTimeScale_(targetTimeScale), transitionTime_(transitionTime) {}
    float TargetTimeScale() const { return targetTimeScale_; }
    float TransitionTime() const { return transitionTime_; }

    static void Publish(float targetTimeScale, float transitionTime) {
        engine::MessageBroker::Default().Publish<SlowMotionMessage>(
            SlowMotionMessage(targetTimeScale, transitionTime));
    }

private:
    float targetTimeScale_;
    float transitionTime_;
};

}  // namespace Vantrel::Runtime::SlowMotion::Message
