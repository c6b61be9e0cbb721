#pragma once
// The hidden component behind FixedUpdateAsObservable. Ticks once per physics step, with the
// fixed-step callbacks and before the step is simulated, while the object is active.
#include <memory>

#include "engine/rx/observable.h"
#include "engine/rx/observable_trigger_base.h"
#include "engine/rx/subject.h"
#include "engine/rx/unit.h"

namespace engine {

class ObservableFixedUpdateTrigger final : public ObservableTriggerBase {
public:
    Observable<Unit> FixedUpdateAsObservable() { return tick_.AsObservable(); }
    // A copied object gets a trigger of its own, with no subscribers.
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<ObservableFixedUpdateTrigger>();
    }

protected:
    void FixedUpdate() override { Deliver(tick_, Unit{}); }
    const char* streamName() const override { return "physics-step stream"; }
    void CompleteStreams() override { tick_.OnCompleted(); }

private:
    Subject<Unit> tick_;
};

}  // namespace engine
