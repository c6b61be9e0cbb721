#include "runtime/slow_motion/slow_motion.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/time.h"
#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"
#include "engine/rx/message_broker.h"
#include "runtime/slow_motion/message/slow_motion_bool_message.h"
#include "runtime/slow_motion/message/slow_motion_float_message.h"
#include "runtime/slow_motion/message/slow_motion_message.h"

namespace Vantrel::Runtime::SlowMotion {

using namespace Message;

void SlowMotion::Awake() {
    auto& broker = engine::MessageBroker::Default();
    // The handlers capture a raw this, so AddTo must tie each subscription to the component's
    // life.
    broker.Receive<SlowMotionBoolMessage>()
        .Subscribe([this](const SlowMotionBoolMessage& m) {
            ChangeTimeScale(m.NewState() ? defaultTargetTimeScale : DefaultTimeScale, defaultTransitionTime);
        })
        .AddTo(*this);
    broker.Receive<SlowMotionFloatMessage>()
        .Subscribe([this](const SlowMotionFloatMessage& m) {
            ChangeTimeScale(m.TargetTimeScale(), defaultTransitionTime);
        })
        .AddTo(*this);
    broker.Receive<SlowMotionMessage>()
        .Subscribe(
            [this](const SlowMotionMessage& m) { ChangeTimeScale(m.TargetTimeScale(), m.TransitionTime()); })
        .AddTo(*this);
}

void SlowMotion::Start() {
    // OnDestroy leaves the scale where it was, so a new instance begins by restoring normal speed
    // and physics step.
    SetTimeScale(DefaultTimeScale);
}

void SlowMotion::OnDestroy() {
    // The time scale stays where the transition had brought it.
    _slowMotionDisposable.Dispose();
}

void SlowMotion::SetTimeScale(float target) {
    // A scale of 0.1 gives a fixed step of 0.002, and a target of 1.5 is written as 1.
    const float scale = std::clamp(target, 0.f, 1.f);
    engine::Time::SetTimeScale(scale);
    // At scale 0 physics does not step at all; the engine refuses a zero step, so the last one stays.
    if (scale > 0) engine::Time::SetFixedDeltaTime(scale * DefaultFixedDeltaTime);
}

void SlowMotion::ChangeTimeScale(float target, float transitionTime) {
    _slowMotionDisposable.Clear();
    // Before the first frame (no frame time yet) or for a time under one frame: at once. A
    // trigger zone sends its message inside a physics step, whose step this service itself
    // shrinks with the scale: the count is the frame's, whoever sends.
    const double frames = static_cast<double>(transitionTime) / engine::Time::frameUnscaledDeltaTime();
    const int steps = std::isfinite(frames) && frames >= 1
                          ? static_cast<int>(std::min(frames, double(std::numeric_limits<int>::max())))
                          : 0;
    if (steps == 0) {
        SetTimeScale(target);
        return;
    }
    const float current = engine::Time::timeScale();
    const float magnitude = std::fabs(current - target) / static_cast<float>(steps);
    const float changePerStep = target > current ? magnitude : -magnitude;
    auto done = std::make_shared<int>(0);
    _slowMotionDisposable.Add(
        engine::UpdateAsObservable(*this).Subscribe([this, target, changePerStep, steps, done] {
            SetTimeScale(engine::Time::timeScale() + changePerStep);
            if (++*done < steps) return;
            SetTimeScale(target);
            _slowMotionDisposable.Clear();
        }));
}

}  // namespace Vantrel::Runtime::SlowMotion
