/*
 * Turns a component or object into the object's shared per-frame tick stream, creating its trigger
 * on demand.
 */
#include "engine/rx/observable_update_trigger.h"

namespace engine {

Observable<Unit> UpdateAsObservable(Component& component) { return UpdateAsObservable(component.gameObject()); }

Observable<Unit> UpdateAsObservable(GameObject& object) {
    return GetOrAddTrigger<ObservableUpdateTrigger>(object).AsObservable();
}

}  // namespace engine
