#pragma once
// Every physics step, with the fixed-step callbacks, while the object is active.
#include "engine/rx/observable_trigger.h"
#include "engine/rx/unit.h"

namespace engine {

class ObservableFixedUpdateTrigger final : public ObservableTrigger<ObservableFixedUpdateTrigger, Unit> {
protected:
    void FixedUpdate() override { Raise(Unit{}); }
};

// The object's FixedUpdate stream, shared by all its components; completes when it is destroyed.
Observable<Unit> FixedUpdateAsObservable(Component& component);
Observable<Unit> FixedUpdateAsObservable(GameObject& object);

}  // namespace engine
