#pragma once
// Every frame, in the update phase, while the object is active (the trigger updates in its
// place among the object's components: after the ones that were there when it was added).
#include "engine/rx/observable_trigger.h"
#include "engine/rx/unit.h"

namespace engine {

class ObservableUpdateTrigger final : public ObservableTrigger<ObservableUpdateTrigger, Unit> {
protected:
    void Update() override { Raise(Unit{}); }
};

// The object's Update stream, shared by all its components; completes when it is destroyed.
Observable<Unit> UpdateAsObservable(Component& component);
Observable<Unit> UpdateAsObservable(GameObject& object);

}  // namespace engine
