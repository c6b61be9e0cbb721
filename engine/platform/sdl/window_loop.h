#pragma once
// One windowed run, a frame at a time: opening it opens the window, attaches the OpenGL render
// server, the UI, the debug overlay and the sound device; each Step() runs one frame; closing
// it (destruction) detaches all of that again. The window driver's loop and the browser's
// animation callback both drive it.
#include <SDL2/SDL_stdinc.h>

#include <memory>
#include <optional>

#include "engine/platform/sdl/sdl_app_events.h"
#include "engine/platform/sdl/sdl_input_translator.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/platform/sdl/window_driver.h"

namespace engine {

class AppLifecycle;
class Engine;
class GlRenderServer;
class RenderWorld;
class SdlAudioDevice;

class WindowLoop {
public:
    // Throws as RunWindowed does when the window cannot be opened.
    WindowLoop(Engine& engine, const WindowRunOptions& options);
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    // Runs the next frame; false once the run is over (then nothing is run). Throws
    // std::runtime_error when the screenshot cannot be written.
    bool Step();
    const WindowRunResult& result() const { return result_; }

private:
    void Open();  // all but the window and the server
    bool Over() const;
    void UpdateSizes();

    Engine& engine_;
    const WindowRunOptions& options_;
    std::optional<double> fixedDt_;
    SdlWindow window_;
    SdlInputTranslator translator_;
    RenderWorld& world_;
    GlRenderServer* server_ = nullptr;
    std::unique_ptr<SdlAudioDevice> audioDevice_;
    AppLifecycle& lifecycle_;
    SdlAppEventWatch appEvents_;  // after the window, whose events it hears
    WindowRunResult result_;
    bool over_ = false;
    double start_ = 0;
    double frequency_ = 1;
    Uint64 last_ = 0;
};

}  // namespace engine
