#pragma once
// Per-object streams are pushed by small trigger components that are added to the object the
// first time someone asks for the stream, one per kind (update, fixed update, physics
// contacts...). All components of an object share its trigger, so their subscribers run in
// subscription order; the stream completes when the object is destroyed.
//
// A new kind of stream is a trigger that overrides one lifecycle hook and calls Raise:
//
//     class ObservableTriggerEnterTrigger final
//         : public ObservableTrigger<ObservableTriggerEnterTrigger, Collider&> {
//     protected:
//         void OnTriggerEnter(Collider& other) override { Raise(other); }
//     };
//     Observable<Collider&> OnTriggerEnterAsObservable(Component& c) {
//         return GetOrAddTrigger<ObservableTriggerEnterTrigger>(c.gameObject()).AsObservable();
//     }
#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/rx/delivery_context.h"
#include "engine/rx/observable.h"
#include "engine/rx/subject.h"

namespace engine {

template <typename Trigger>
Trigger& GetOrAddTrigger(GameObject& object);

template <typename Derived, typename T>
class ObservableTrigger : public Component {
public:
    ObservableTrigger() = default;
    ObservableTrigger(const ObservableTrigger& other) : Component(other) {}

    Observable<T> AsObservable() const { return subject_.AsObservable(); }
    bool hasObservers() const { return subject_.hasObservers(); }

    // A copied object gets a fresh trigger: subscribers belong to the original.
    std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<Derived>(); }

protected:
    // Subscriber failures are logged naming this object and the trigger's kind.
    void Raise(const T& value) {
        DeliveryScope scope(this);
        subject_.OnNext(value);
    }
    void OnDestroy() override {
        DeliveryScope scope(this);
        subject_.OnCompleted();
    }

private:
    template <typename Trigger>
    friend Trigger& GetOrAddTrigger(GameObject& object);
    Subject<T> subject_;
};

// The object's trigger of this kind, added on first use. Throws MissingReferenceError for
// a destroyed object.
template <typename Trigger>
Trigger& GetOrAddTrigger(GameObject& object) {
    if (auto found = object.GetComponent<Trigger>()) return *found;
    Trigger& trigger = *object.AddComponent<Trigger>();
    // The object's end completes the stream even if the trigger never woke: components of
    // an object that stayed inactive get no destroy callback of their own.
    object.AddDestroyCallback([observer = trigger.subject_.AsObserver(), &object] {
        DeliveryScope scope(&object);
        observer->OnCompleted();
    });
    return trigger;
}

}  // namespace engine
