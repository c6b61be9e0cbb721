#pragma once
// A scene of the content played in SDL's offscreen window at 540x960 and drawn by the OpenGL
// server, as the window benchmarks run it: preferences saved as the game saves them, the UI
// and the debug overlay installed, an input script fed if one is given.
#include <memory>
#include <optional>
#include <string>

#include "engine/content/content_project.h"
#include "engine/core/engine.h"
#include "engine/platform/input_script.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render_gl/gl_render_server.h"

namespace orbdance_bench {

struct WindowSession {
    engine::content::ContentProject project;
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::Engine> engine;
    engine::GlRenderServer* server = nullptr;
    std::optional<engine::InputScript> script;

    ~WindowSession();
    // One frame of dt seconds, drawn (the rasteriser finished and the frame swapped) or only
    // stepped.
    void Frame(double dt, bool draw);
};

// Empty with an error when the content has no such scene. `inputScript` names a file under
// content/input_scripts, or is empty.
std::unique_ptr<WindowSession> StartWindowSession(const std::string& scene, const std::string& inputScript,
                                                  bool gles, std::string& error);

}  // namespace orbdance_bench
