#pragma once
// The hidden component behind OnCollisionEnterAsObservable; raised in the physics step.
#include <memory>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/rx/observable.h"
#include "engine/rx/observable_trigger_base.h"
#include "engine/rx/subject.h"

namespace engine {

class ObservableCollisionEnterTrigger final : public ObservableTriggerBase {
public:
    Observable<Collision> OnCollisionEnterAsObservable() { return stream_.AsObservable(); }
    // A copied object gets a trigger of its own, with no subscribers.
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<ObservableCollisionEnterTrigger>();
    }

protected:
    void OnCollisionEnter(const Collision& collision) override { Deliver(stream_, collision); }
    const char* streamName() const override { return "contact-enter stream"; }
    void CompleteStreams() override { stream_.OnCompleted(); }

private:
    Subject<Collision> stream_;
};

}  // namespace engine
