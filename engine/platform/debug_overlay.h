#pragma once
// The debug overlay: frames per second, time scale, the live virtual camera, the object
// count and the frame's gizmos, toggled by a key (F1). It draws through whatever render
// server is attached, so it works in the window and is checked headless.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/key_code.h"
#include "engine/core/rect.h"
#include "engine/render/render_server.h"

namespace engine {

class DebugOverlay final : public EngineSystem {
public:
    explicit DebugOverlay(Engine& engine);
    ~DebugOverlay() override;
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    // Makes the system once per context. Install after UIDrawing so the overlay is on top.
    static DebugOverlay& Install(Engine& engine) { return engine.GetSystem<DebugOverlay>(); }

    KeyCode toggleKey = KeyCode::F1;
    bool visible() const { return visible_; }
    // Also turns gizmo collection on or off, so gizmos cost nothing while it is hidden.
    void SetVisible(bool visible);

    // What the panel shows now, one entry per line.
    std::vector<std::string> Lines() const;
    // Where the panel is drawn, in screen pixels: the bottom-left corner, where a portrait
    // HUD keeps no buttons (its corner buttons sit at the top).
    Rect PanelRect() const;
    // Frames per second, smoothed over about half a second of unscaled time.
    float framesPerSecond() const { return fps_; }

private:
    void OnFrame();
    void Draw(RenderServer& server) const;

    Engine& engine_;
    Engine::HookId hook_ = 0;
    EventConnection drawing_;
    bool visible_ = false;
    float fps_ = 0;
};

}  // namespace engine
