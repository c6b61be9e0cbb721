#pragma once
// The engine's side of component callbacks: delivers each one guarded, and keeps the
// lifecycle flags true. Engine systems (physics, animators) deliver through here too.
#include "engine/core/callback_list.h"
#include "engine/core/component.h"

namespace engine {

struct ComponentLifecycle {
    // Creation and enable callbacks for a component whose object is active in a loaded scene.
    static void Activate(Component& c);
    static void Deactivate(Component& c);
    static void Start(Component& c);
    static void Update(Component& c);
    static void FixedUpdate(Component& c);
    static void LateUpdate(Component& c);
    static void Destroy(Component& c);  // disable + destroy callbacks, marks dead
    static void TriggerEnter(Component& c, Collider& other);
    static void TriggerExit(Component& c, Collider& other);
    static void CollisionEnter(Component& c, const Collision& collision);
    static void CollisionExit(Component& c, const Collision& collision);

    // Called by the empty base hook: the type has no such hook.
    static void NoteHookUnused(Component& c, LifecycleHook hook);
    // The context whose scene holds the component's object; null for a scene of none.
    static Engine* EngineOf(const Component& c);

    static bool awoken(const Component& c) { return c.awoken_; }
    static bool destroyed(const Component& c) { return c.destroyed_; }
    static bool ShouldUpdate(const Component& c) {
        return c.started_ && c.enabledCallbackDelivered_ && !c.destroyed_;
    }
};

}  // namespace engine
