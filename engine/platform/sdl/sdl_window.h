#pragma once
// An SDL2 window with an OpenGL 3.3 core context or an OpenGL ES 3.0 one (what phones have,
// made through EGL), or the same contexts on SDL's offscreen video driver (EGL, no display)
// for screenshots and tests.
#include <stdexcept>
#include <string>

#include "engine/render_gl/gl_api.h"
#include "engine/render_gl/gl_program.h"

struct SDL_Window;

namespace engine {

class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// There is no display to open a window on; what() says how to run instead.
class NoDisplayError : public WindowError {
public:
    using WindowError::WindowError;
};

// Throws NoDisplayError when a visible window could not be shown here: no DISPLAY or
// WAYLAND_DISPLAY, and no SDL_VIDEODRIVER chosen. Cheap; lets a program fail before it
// does any work. SdlWindow checks again, and more thoroughly, when it opens.
void RequireDisplay();

struct SdlWindowOptions {
    int width = 540;  // window coordinates; portrait by default
    int height = 960;
    std::string title = "orbdance";
    // No visible window: SDL's offscreen driver, which needs no display.
    bool offscreen = false;
    bool vsync = true;
    // OpenGL ES 3.0 through EGL instead of desktop OpenGL 3.3 core.
    bool gles = false;
};

class SdlWindow {
public:
    // Throws NoDisplayError when a visible window is asked for and there is no display
    // (SDL would otherwise quietly fall back to an invisible one), WindowError for any
    // other failure, with SDL's reason.
    explicit SdlWindow(const SdlWindowOptions& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    // SDL_GL_GetProcAddress, for the render server.
    static gl::ProcLoader procLoader();

    // Pixels of the drawable and the window's own coordinates (they differ on high-density screens).
    void DrawableSize(int& width, int& height) const;
    void WindowSize(int& width, int& height) const;
    void Swap();
    // Whether swaps wait for the display; when they do not, the driver paces frames itself.
    bool vsync() const { return vsync_; }
    const std::string& videoDriver() const { return driver_; }
    bool gles() const { return gles_; }
    // The shader language of the context, for the render server.
    gl::ShaderDialect dialect() const;

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    bool gles_ = false;
    std::string driver_;
};

}  // namespace engine
