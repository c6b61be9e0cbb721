#pragma once
// Per-object frame streams. All components of one object share each stream; its subscribers
// run in subscription order, only while the object is active, and the stream completes when
// the object is destroyed. A subscription made during a tick first hears the next one.
// Disabling the subscribing component does not pause the stream: it belongs to the object.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/rx/observable.h"
#include "engine/rx/unit.h"

namespace engine {

// Every frame, in the update phase.
Observable<Unit> UpdateAsObservable(GameObject& object);
Observable<Unit> UpdateAsObservable(Component& component);
// Every physics step.
Observable<Unit> FixedUpdateAsObservable(GameObject& object);
Observable<Unit> FixedUpdateAsObservable(Component& component);
// Every frame, after animation.
Observable<Unit> LateUpdateAsObservable(GameObject& object);
Observable<Unit> LateUpdateAsObservable(Component& component);

}  // namespace engine
