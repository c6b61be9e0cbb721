#pragma once
// Collects gizmo shapes for a debug overlay. Off by default. While on, shapes drawn during a
// frame (by any code, and by every GizmoDrawer in the frame's Render phase) become that
// frame's list, published in the Render phase before anything is drawn; the render server,
// if one is attached, receives it too.
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/gizmo_command.h"

namespace engine {

class GizmoRecorder final : public EngineSystem {
public:
    explicit GizmoRecorder(Engine& engine);
    ~GizmoRecorder() override;
    static GizmoRecorder& Current();

    bool collecting() const { return collecting_; }
    void SetCollecting(bool on);
    // The shapes of the last finished frame (empty while off).
    const std::vector<GizmoCommand>& commands() const { return published_; }
    // Runs the drawers and publishes this frame's list; later calls in the same frame do
    // nothing.
    void FinishFrame();

private:
    friend class Gizmos;
    void RunDrawers();

    Engine& engine_;
    bool collecting_ = false;
    int finishedFrame_ = -1;
    Engine::HookId hook_ = 0;
    std::vector<GizmoCommand> pending_;
    std::vector<GizmoCommand> published_;
};

}  // namespace engine
