/*
 * Gets each stream from a trigger on the game object, looked up or added when the function is
 * called, not when someone subscribes.
 */
#include "engine/rx/frame_streams.h"

#include "engine/rx/observable_fixed_update_trigger.h"
#include "engine/rx/observable_late_update_trigger.h"
#include "engine/rx/observable_update_trigger.h"

namespace engine {

Observable<Unit> UpdateAsObservable(GameObject& object) {
    return FindOrAddTrigger<ObservableUpdateTrigger>(object).UpdateAsObservable();
}
// Forwards to the component's object, so two components of one object reach the same trigger.
Observable<Unit> UpdateAsObservable(Component& component) {
    return UpdateAsObservable(component.gameObject());
}

Observable<Unit> FixedUpdateAsObservable(GameObject& object) {
    return FindOrAddTrigger<ObservableFixedUpdateTrigger>(object).FixedUpdateAsObservable();
}
Observable<Unit> FixedUpdateAsObservable(Component& component) {
    return FixedUpdateAsObservable(component.gameObject());
}

Observable<Unit> LateUpdateAsObservable(GameObject& object) {
    // Uses its own trigger type, so asking for this stream requests no update or fixed-update
    // trigger.
    return FindOrAddTrigger<ObservableLateUpdateTrigger>(object).LateUpdateAsObservable();
}
Observable<Unit> LateUpdateAsObservable(Component& component) {
    return LateUpdateAsObservable(component.gameObject());
}

}  // namespace engine
