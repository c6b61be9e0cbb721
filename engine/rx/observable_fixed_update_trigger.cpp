/*
 * Reduces a component to its game object and fetches that object's trigger, so sibling components
 * share one physics-step stream.
 */
#include "engine/rx/observable_fixed_update_trigger.h"

namespace engine {

Observable<Unit> FixedUpdateAsObservable(Component& component) { return FixedUpdateAsObservable(component.gameObject()); }

Observable<Unit> FixedUpdateAsObservable(GameObject& object) {
    return GetOrAddTrigger<ObservableFixedUpdateTrigger>(object).AsObservable();
}

}  // namespace engine
