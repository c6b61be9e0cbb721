#pragma once
// The hidden component behind LateUpdateAsObservable. Ticks after animators have run, with the
// after-animation callbacks, while the object is active.
#include <memory>

#include "engine/rx/observable.h"
#include "engine/rx/observable_trigger_base.h"
#include "engine/rx/subject.h"
#include "engine/rx/unit.h"

namespace engine {

class ObservableLateUpdateTrigger final : public ObservableTriggerBase {
public:
    Observable<Unit> LateUpdateAsObservable() { return tick_.AsObservable(); }
    // A copied object gets a trigger of its own, with no subscribers.
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<ObservableLateUpdateTrigger>();
    }

protected:
    void LateUpdate() override { Deliver(tick_, Unit{}); }
    const char* streamName() const override { return "after-animation stream"; }
    void CompleteStreams() override { tick_.OnCompleted(); }

private:
    Subject<Unit> tick_;
};

}  // namespace engine
