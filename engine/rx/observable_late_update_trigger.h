#pragma once
// Every frame after the animators, with the after-animation callbacks, while the object is active.
#include "engine/rx/observable_trigger.h"
#include "engine/rx/unit.h"

namespace engine {

class ObservableLateUpdateTrigger final : public ObservableTrigger<ObservableLateUpdateTrigger, Unit> {
protected:
    void LateUpdate() override { Raise(Unit{}); }
};

// The object's LateUpdate stream, shared by all its components; completes when it is destroyed.
Observable<Unit> LateUpdateAsObservable(Component& component);
Observable<Unit> LateUpdateAsObservable(GameObject& object);

}  // namespace engine
