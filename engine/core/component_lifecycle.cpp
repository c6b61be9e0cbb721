/*
 * Delivers component callbacks through Guarded and keeps the flags that decide which may run. A
 * component passes through Activate, which runs Awake once and then OnEnable, then Start, and ends
 * in Destroy. The engine is told along the way, so it can queue the start, fill its per-frame
 * lists and later drop the entries. Flags change before the callback they belong to, so a callback
 * that calls back in sees the new state.
 */
#include "engine/core/component_lifecycle.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/core/scene.h"

namespace engine {

void ComponentLifecycle::Activate(Component& c) {
    if (c.destroyed_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        Guarded(&c, "Awake", [&] { c.Awake(); });
        // Awake may have deactivated or destroyed the object.
        if (c.destroyed_ || !c.owner_->activeInHierarchy()) return;
    }
    if (c.enabled_ && !c.enabledCallbackDelivered_) {
        c.enabledCallbackDelivered_ = true;
        // A component that has started is not queued again when it is re-enabled.
        if (!c.started_)
            if (Engine* engine = EngineOf(c)) engine->ComponentAwaitsStart(c);
        Guarded(&c, "OnEnable", [&] { c.OnEnable(); });
    }
}

void ComponentLifecycle::Deactivate(Component& c) {
    if (!c.enabledCallbackDelivered_) return;
    c.enabledCallbackDelivered_ = false;
    Guarded(&c, "OnDisable", [&] { c.OnDisable(); });
}

void ComponentLifecycle::Start(Component& c) {
    c.started_ = true;
    // Before Start: a component destroyed there leaves its entry to the end-of-frame drop.
    if (Engine* engine = EngineOf(c)) engine->ComponentStarts(c);
    Guarded(&c, "Start", [&] { c.Start(); });
}

void ComponentLifecycle::Update(Component& c) {
    Guarded(&c, "Update", [&] { c.Update(); });
}

void ComponentLifecycle::FixedUpdate(Component& c) {
    Guarded(&c, "FixedUpdate", [&] { c.FixedUpdate(); });
}

void ComponentLifecycle::LateUpdate(Component& c) {
    Guarded(&c, "LateUpdate", [&] { c.LateUpdate(); });
}

void ComponentLifecycle::Destroy(Component& c) {
    if (c.destroyed_) return;
    // OnDisable runs before the component is marked destroyed, OnDestroy after.
    Deactivate(c);
    c.destroyed_ = true;
    // Activate queues a component only after waking it, so one that has not woken has no entry to
    // drop.
    if (c.awoken_)
        if (Engine* engine = EngineOf(c)) engine->ComponentDestroyed(c);
    if (c.awoken_) Guarded(&c, "OnDestroy", [&] { c.OnDestroy(); });
    c.MarkDead();
}

void ComponentLifecycle::NoteHookUnused(Component& c, LifecycleHook hook) {
    // The component's own bit stops its visits at once; the engine keeps a mask per type for
    // components that start later.
    c.unusedHooks_ |= HookBit(hook);
    if (Engine* engine = EngineOf(c)) engine->HookUnused(c, hook);
}

Engine* ComponentLifecycle::EngineOf(const Component& c) {
    return c.owner_ && c.owner_->scene_ ? c.owner_->scene_->engine_ : nullptr;
}

void ComponentLifecycle::TriggerEnter(Component& c, Collider& other) {
    Guarded(&c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); });
}
void ComponentLifecycle::TriggerExit(Component& c, Collider& other) {
    Guarded(&c, "OnTriggerExit", [&] { c.OnTriggerExit(other); });
}
void ComponentLifecycle::CollisionEnter(Component& c, const Collision& collision) {
    Guarded(&c, "OnCollisionEnter", [&] { c.OnCollisionEnter(collision); });
}
void ComponentLifecycle::CollisionExit(Component& c, const Collision& collision) {
    Guarded(&c, "OnCollisionExit", [&] { c.OnCollisionExit(collision); });
}

}  // namespace engine
