/*
 * Each GameObject overload finds or adds the trigger component for its event and returns that
 * component's stream, so merely asking for a stream can add a component to the object. The
 * Component overloads forward to their object's.
 */
#include "engine/physics/physics_streams.h"

#include "engine/physics/observable_collision_enter_trigger.h"
#include "engine/physics/observable_collision_exit_trigger.h"
#include "engine/physics/observable_trigger_enter_trigger.h"
#include "engine/physics/observable_trigger_exit_trigger.h"

namespace engine {

Observable<Collider&> OnTriggerEnterAsObservable(GameObject& object) {
    return FindOrAddTrigger<ObservableTriggerEnterTrigger>(object).OnTriggerEnterAsObservable();
}
Observable<Collider&> OnTriggerEnterAsObservable(Component& component) {
    return OnTriggerEnterAsObservable(component.gameObject());
}

// Exit has a trigger type of its own, so asking for one event does not add the component of the
// other.
Observable<Collider&> OnTriggerExitAsObservable(GameObject& object) {
    return FindOrAddTrigger<ObservableTriggerExitTrigger>(object).OnTriggerExitAsObservable();
}
Observable<Collider&> OnTriggerExitAsObservable(Component& component) {
    return OnTriggerExitAsObservable(component.gameObject());
}

// Collision is passed by value, while the trigger streams pass a reference to the live collider,
// which a subscriber must not use after that collider is gone.
Observable<Collision> OnCollisionEnterAsObservable(GameObject& object) {
    return FindOrAddTrigger<ObservableCollisionEnterTrigger>(object).OnCollisionEnterAsObservable();
}
Observable<Collision> OnCollisionEnterAsObservable(Component& component) {
    return OnCollisionEnterAsObservable(component.gameObject());
}

Observable<Collision> OnCollisionExitAsObservable(GameObject& object) {
    return FindOrAddTrigger<ObservableCollisionExitTrigger>(object).OnCollisionExitAsObservable();
}
Observable<Collision> OnCollisionExitAsObservable(Component& component) {
    return OnCollisionExitAsObservable(component.gameObject());
}

}  // namespace engine
