/*
 * Measures the frame rate and draws a small text panel over the game. A hook in the Timers phase
 * runs OnFrame, which updates the rate and handles the toggle key even while the panel is hidden.
 * The render world's UI event runs Draw, which asks Lines for fresh text and PanelRect for the
 * place. Visibility and gizmo collection are switched together through SetVisible.
 */
#include "engine/platform/debug_overlay.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>

#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_system.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/render/camera.h"
#include "engine/render/gizmo_recorder.h"
#include "engine/render/render_world.h"

namespace engine {

DebugOverlay::DebugOverlay(Engine& engine) : engine_(engine) {
    // After update callbacks, so the key is seen in the frame it went down and gizmo
    // collection is already on for that frame's drawers.
    hook_ = engine_.AddPhaseHook(FramePhase::Timers, [this] { OnFrame(); });
    drawing_ =
        engine_.GetSystem<RenderWorld>().drawingUI.Connect([this](RenderServer& server) { Draw(server); });
}

DebugOverlay::~DebugOverlay() {
    // The hook captures this object, so it must not outlive it.
    engine_.RemovePhaseHook(hook_);
    if (visible_)
        if (GizmoRecorder* gizmos = engine_.FindSystem<GizmoRecorder>()) gizmos->SetCollecting(false);
}

void DebugOverlay::SetVisible(bool visible) {
    visible_ = visible;
    engine_.GetSystem<GizmoRecorder>().SetCollecting(visible);
}

void DebugOverlay::OnFrame() {
    const float dt = engine_.time().unscaledDeltaTime;
    // A frame with no elapsed time gives no rate and would divide by zero.
    if (dt > 0) {
        const float instant = 1.f / dt;
        // Longer frames weigh more: at 60 FPS, a frame of 0.05 s (20 FPS) has weight 0.1 and moves
        // the value to 56. From half a second up, the new rate replaces the old one.
        const float weight = std::min(1.f, dt * 2.f);
        fps_ = fps_ <= 0 ? instant : fps_ + (instant - fps_) * weight;
    }
    if (Input::GetKeyDown(toggleKey)) SetVisible(!visible_);
}

std::vector<std::string> DebugOverlay::Lines() const {
    std::vector<std::string> lines;
    lines.push_back(fmt::format("FPS {:.1f} ({:.1f} ms)", fps_, fps_ > 0 ? 1000.f / fps_ : 0.f));
    lines.push_back(fmt::format("time scale {:.2f}", engine_.time().timeScale));
    // The main camera's brain knows which camera is live; without an answer from it, the highest
    // priority stands in.
    Ref<VirtualCamera> live;
    if (Ref<Camera> main = Camera::main())
        if (Ref<CameraBrain> brain = main->GetComponent<CameraBrain>()) live = brain->liveCamera();
    if (!live)
        if (CameraSystem* cameras = engine_.FindSystem<CameraSystem>())
            live = cameras->HighestPriorityCamera();
    lines.push_back(live ? fmt::format("camera {} (priority {})", live->gameObject().name, live->priority())
                         : std::string("camera none"));
    lines.push_back(fmt::format("objects {}", engine_.liveObjectCount()));
    const GizmoRecorder* gizmos = engine_.FindSystem<GizmoRecorder>();
    lines.push_back(fmt::format("gizmos {}", gizmos ? gizmos->commands().size() : 0));
    return lines;
}

namespace {

// Sized for a phone held upright: readable at 540x960 and scaled with the height.
struct PanelMetrics {
    float fontSize, lineHeight, margin, width;
    explicit PanelMetrics(int screenHeight) {
        // A height of 1920 doubles every size; below 480 the scale stays at 0.5, which keeps the
        // font at 8 pixels.
        const float scale = std::max(0.5f, static_cast<float>(screenHeight) / 960.f);
        fontSize = 16.f * scale;
        lineHeight = 22.f * scale;
        margin = 8.f * scale;
        width = 380.f * scale;
    }
};

// The panel's line count is fixed (Lines() always gives five).
constexpr int kPanelLines = 5;

}  // namespace

Rect DebugOverlay::PanelRect() const {
    const PanelMetrics m(engine_.screenHeight);
    // At a height of 960 this is 380 by 118 pixels: five lines of 22 plus one margin, shared above
    // and below the text.
    return Rect(m.margin, m.margin, m.width, m.lineHeight * static_cast<float>(kPanelLines) + m.margin);
}

void DebugOverlay::Draw(RenderServer& server) const {
    if (!visible_) return;
    const PanelMetrics m(engine_.screenHeight);
    const std::vector<std::string> lines = Lines();
    UIDrawItem panel;
    panel.rect = PanelRect();
    panel.color = Color(0.f, 0.f, 0.f, 0.65f);
    // The background goes first so that the text lands on top of it.
    server.DrawUI(panel);
    // Y grows upwards, so lines are placed down from the top edge. At a height of 960 the top is
    // 126, the first line starts at 100 and the fifth at 12.
    const float top = panel.rect.yMax();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        UIDrawItem text;
        // Wide enough never to wrap: a long camera name runs past the panel rather than
        // onto the next line.
        text.rect = Rect(m.margin * 2.f, top - m.margin * 0.5f - m.lineHeight * static_cast<float>(i + 1),
                         4000.f, m.lineHeight);
        text.color = Color(0.75f, 1.f, 0.6f, 1.f);
        text.text = lines[i];
        text.fontSize = m.fontSize;
        text.textAlignment = {0.f, 0.5f};
        server.DrawUI(text);
    }
}

}  // namespace engine
