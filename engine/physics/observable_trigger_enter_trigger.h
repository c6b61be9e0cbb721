#pragma once
// The hidden component behind OnTriggerEnterAsObservable; raised in the physics step.
#include <memory>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/rx/observable.h"
#include "engine/rx/observable_trigger_base.h"
#include "engine/rx/subject.h"

namespace engine {

class ObservableTriggerEnterTrigger final : public ObservableTriggerBase {
public:
    Observable<Collider&> OnTriggerEnterAsObservable() { return stream_.AsObservable(); }
    // A copied object gets a trigger of its own, with no subscribers.
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<ObservableTriggerEnterTrigger>();
    }

protected:
    void OnTriggerEnter(Collider& other) override { Deliver<Collider&>(stream_, other); }
    const char* streamName() const override { return "trigger-enter stream"; }
    void CompleteStreams() override { stream_.OnCompleted(); }

private:
    Subject<Collider&> stream_;
};

}  // namespace engine
