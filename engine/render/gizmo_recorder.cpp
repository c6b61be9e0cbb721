/*
 * Buffers the shapes drawn during a frame and publishes them by swapping two vectors. Turning
 * collection on points Gizmos at this recorder and hooks FinishFrame into the Render phase;
 * FinishFrame runs the drawers before the swap, so their shapes join the same list.
 */
#include "engine/render/gizmo_recorder.h"

#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/core/scene.h"
#include "engine/render/gizmo_drawer.h"
#include "engine/render/gizmos.h"

namespace engine {

// Dereferences recorder_ unchecked; the Draw functions test it before calling.
void Gizmos::Record(const GizmoCommand& command) {
    recorder_->pending_.push_back(command);
}

GizmoRecorder::GizmoRecorder(Engine& engine) : engine_(engine) {
    Gizmos::color = Color::White();
}

GizmoRecorder::~GizmoRecorder() {
    // The static pointer may belong to another recorder by now, so only its own registration is
    // cleared.
    if (Gizmos::recorder_ == this) Gizmos::recorder_ = nullptr;
    if (hook_) engine_.RemovePhaseHook(hook_);
}

GizmoRecorder& GizmoRecorder::Current() {
    return Engine::Current().GetSystem<GizmoRecorder>();
}

void GizmoRecorder::SetCollecting(bool on) {
    // Without this return, a repeated switch-on would add a second hook and lose the first one's
    // id.
    if (on == collecting_) return;
    collecting_ = on;
    pending_.clear();
    published_.clear();
    Gizmos::color = Color::White();
    if (on) {
        Gizmos::recorder_ = this;
        hook_ = engine_.AddPhaseHook(FramePhase::Render, [this] { FinishFrame(); });
    } else {
        if (Gizmos::recorder_ == this) Gizmos::recorder_ = nullptr;
        engine_.RemovePhaseHook(hook_);
        hook_ = 0;
    }
}

void GizmoRecorder::FinishFrame() {
    if (!collecting_ || finishedFrame_ == engine_.time().frameCount) return;
    // Set before the drawers run, so a drawer that calls FinishFrame returns at once instead of
    // recursing.
    finishedFrame_ = engine_.time().frameCount;
    RunDrawers();
    published_.swap(pending_);
    // After the swap pending_ holds the previous frame's shapes; clearing drops them but keeps the
    // capacity.
    pending_.clear();
    Gizmos::color = Color::White();
}

void GizmoRecorder::RunDrawers() {
    for (Scene* scene : {&engine_.persistentScene(), &engine_.activeScene()})
        for (GameObject* object : scene->objects()) {
            if (!object->alive() || !object->activeInHierarchy()) continue;
            for (const Ref<Component>& component : object->components()) {
                Component* c = component.TryGet();  // an earlier drawer may have destroyed it
                // A null c casts to null, so the test below also skips destroyed components.
                auto* drawer = dynamic_cast<GizmoDrawer*>(c);
                if (!drawer || !c->isActiveAndEnabled()) continue;
                Gizmos::color = Color::White();
                Guarded(c, "OnDrawGizmos", [&] { drawer->OnDrawGizmos(); });
            }
        }
}

}  // namespace engine
