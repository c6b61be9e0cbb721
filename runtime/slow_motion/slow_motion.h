#pragma once
// Changes the global time scale smoothly, frame by frame, on the slow-motion messages, and keeps
// the physics step in proportion so physics stays smooth when slowed. The time scale stays
// within 0 to 1. Anyone else may write the time scale too: the last writer wins, and a new
// transition starts from whatever value it finds.
#include "engine/core/component.h"
#include "engine/rx/composite_disposable.h"

namespace Vantrel::Runtime::SlowMotion {

class SlowMotion : public engine::Component {
public:
    static constexpr float DefaultFixedDeltaTime = 0.02f;
    static constexpr float DefaultTimeScale = 1.f;

    float defaultTargetTimeScale = 0.1f;
    float defaultTransitionTime = 1.f;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Lasts a whole number of frames, counted from this frame's real frame time.
    void ChangeTimeScale(float target, float transitionTime);
    static void SetTimeScale(float target);

    // The running transition, if any.
    engine::CompositeDisposable _slowMotionDisposable;
};

}  // namespace Vantrel::Runtime::SlowMotion
