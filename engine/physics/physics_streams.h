#pragma once
// Per-object trigger and contact streams. All components of one object share each stream;
// its subscribers run in subscription order, in the physics step, and the stream completes
// when the object is destroyed. They carry what the matching component callbacks get.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/rx/observable.h"

namespace engine {

// The other collider, when an overlap with one of the object's colliders (or of its body's)
// starts or ends, one of the two being a trigger.
Observable<Collider&> OnTriggerEnterAsObservable(GameObject& object);
Observable<Collider&> OnTriggerEnterAsObservable(Component& component);
Observable<Collider&> OnTriggerExitAsObservable(GameObject& object);
Observable<Collider&> OnTriggerExitAsObservable(Component& component);
// The contact, when one of the object's colliders starts or stops touching another.
Observable<Collision> OnCollisionEnterAsObservable(GameObject& object);
Observable<Collision> OnCollisionEnterAsObservable(Component& component);
Observable<Collision> OnCollisionExitAsObservable(GameObject& object);
Observable<Collision> OnCollisionExitAsObservable(Component& component);

}  // namespace engine
