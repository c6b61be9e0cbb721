/*
 * Carries one target time scale over the default broker; SlowMotionInZone publishes it when not
 * using default settings, and SlowMotion receives it.
 */
#pragma once
#include "engine/rx/message_broker.h"

namespace Vantrel::Runtime::SlowMotion::Message {

// A time scale reached over SlowMotion's default transition time.
class SlowMotionFloatMessage final {
public:
    explicit SlowMotionFloatMessage(float targetTimeScale) : targetTimeScale_(targetTimeScale) {}
    float TargetTimeScale() const { return targetTimeScale_; }

    // The value travels unclamped; SlowMotion limits it to 0 to 1 when writing.
    static void Publish(float targetTimeScale) {
        engine::MessageBroker::Default().Publish<SlowMotionFloatMessage>(
            SlowMotionFloatMessage(targetTimeScale));
    }

private:
    float targetTimeScale_;
};

}  // namespace Vantrel::Runtime::SlowMotion::Message
