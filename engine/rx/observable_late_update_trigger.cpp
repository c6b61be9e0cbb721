/*
 * Resolves either a component or its object to one per-object trigger, adding it on first request.
 */
#include "engine/rx/observable_late_update_trigger.h"

namespace engine {

Observable<Unit> LateUpdateAsObservable(Component& component) { return LateUpdateAsObservable(component.gameObject()); }

Observable<Unit> LateUpdateAsObservable(GameObject& object) {
    return GetOrAddTrigger<ObservableLateUpdateTrigger>(object).AsObservable();
}

}  // namespace engine
