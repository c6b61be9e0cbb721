#pragma once
// Base of the hidden components that turn one kind of an object's callbacks into a stream
// shared by all components of that object. A trigger is added on first use of its stream
// and completes its streams when the object is destroyed (also when the object was never
// activated, so no callback ever reached the trigger). Trigger and contact streams built on
// other engine systems derive from it the same way:
//
//     class ObservableTriggerEnterTrigger final : public ObservableTriggerBase {
//         Subject<Collider&> enter_;
//         void OnTriggerEnter(Collider& c) override { Deliver(enter_, c); }
//         void CompleteStreams() override { enter_.OnCompleted(); }
//         const char* streamName() const override { return "trigger-enter stream"; }
//         std::unique_ptr<Component> CloneComponent() const override { ... fresh trigger ... }
//     };
//
// and are reached with FindOrAddTrigger<ObservableTriggerEnterTrigger>(object).
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/rx/delivery_context.h"
#include "engine/rx/subject.h"

namespace engine {

class ObservableTriggerBase : public Component {
public:
    ObservableTriggerBase() = default;
    ObservableTriggerBase(const ObservableTriggerBase&) = delete;
    ~ObservableTriggerBase() override;

    // Errors in subscribers name the object and the stream: "'Player' (update stream)".
    std::string DescribeForLog() const override;

    // Completes the streams when the owner is destroyed; done once, on first use.
    void BindToOwner();

protected:
    virtual const char* streamName() const = 0;
    virtual void CompleteStreams() = 0;

    template <typename T>
    void Deliver(Subject<T>& subject, const T& value) {
        DeliveryScope scope(this);
        subject.OnNext(value);
    }

    void OnDestroy() override { CompleteStreams(); }

private:
    Ref<GameObject> boundTo_;
    GameObject::DestroyCallbackId callbackId_ = 0;
};

// The trigger of type T on `object`, added (and bound) if it has none yet.
template <typename T>
T& FindOrAddTrigger(GameObject& object) {
    Ref<T> trigger = object.GetComponent<T>();
    if (!trigger) trigger = object.AddComponent<T>();
    trigger->BindToOwner();
    return *trigger;
}

}  // namespace engine
