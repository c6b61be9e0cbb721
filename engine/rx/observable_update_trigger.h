#pragma once
// The hidden component behind UpdateAsObservable. Ticks in the frame's update phase, after the
// object's own Update callbacks, while the object is active.
#include <memory>

#include "engine/rx/observable.h"
#include "engine/rx/observable_trigger_base.h"
#include "engine/rx/subject.h"
#include "engine/rx/unit.h"

namespace engine {

class ObservableUpdateTrigger final : public ObservableTriggerBase {
public:
    Observable<Unit> UpdateAsObservable() { return tick_.AsObservable(); }
    // A copied object gets a trigger of its own, with no subscribers.
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<ObservableUpdateTrigger>();
    }

protected:
    void Update() override { Deliver(tick_, Unit{}); }
    const char* streamName() const override { return "update stream"; }
    void CompleteStreams() override { tick_.OnCompleted(); }

private:
    Subject<Unit> tick_;
};

}  // namespace engine
