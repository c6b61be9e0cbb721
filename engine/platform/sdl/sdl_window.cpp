/*
 * Opens an SDL window with an OpenGL context, or throws an error that says why not. The
 * constructor works in a fixed order: hints, video subsystem, driver checks, GL attributes,
 * window, context, swap interval, since each step is read by or builds on the ones before. A
 * missing display gives NoDisplayError and other failures WindowError. The destructor undoes the
 * steps in reverse, and the remaining methods pass requests on to SDL for the open window.
 */
#include "engine/platform/sdl/sdl_window.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/platform/sdl/sanitizer_support.h"

namespace engine {

namespace {

// A variable set to an empty string counts as not set.
bool Set(const char* variable) {
    const char* v = std::getenv(variable);
    return v && *v;
}

bool InvisibleDriver(const std::string& driver) {
    return driver == "offscreen" || driver == "dummy";
}

const char* const kNoDisplay =
    "no display available (DISPLAY and WAYLAND_DISPLAY are not set): run headless with --headless, "
    "or under a virtual display with xvfb-run";

}  // namespace

// Any one of the three variables is enough to pass; whether the display really works shows only
// when SDL starts.
void RequireDisplay() {
    if (!Set("SDL_VIDEODRIVER") && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY"))
        throw NoDisplayError(kNoDisplay);
}

SdlWindow::SdlWindow(const SdlWindowOptions& options) {
    if (options.width <= 0 || options.height <= 0)
        throw WindowError("window size must be positive, got " + std::to_string(options.width) + "x" +
                          std::to_string(options.height));
    // An explicit SDL_VIDEODRIVER is the user's choice (CI may run the window offscreen).
    const bool driverChosen = Set("SDL_VIDEODRIVER");
    // Override priority makes this hint win even over an SDL_VIDEODRIVER in the environment.
    if (options.offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        RequireDisplay();
    // Comes before SDL starts video, which may load the graphics libraries.
    PrepareGraphicsForSanitizers();
    // ES goes through EGL on X11 too, as on a phone, rather than GLX's ES profile.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, options.gles ? "1" : "0");
    // Touches are handled as touches; no mouse events made up from them, and the reverse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // Copied at once, because later SDL calls may replace the error text.
        const std::string why = SDL_GetError();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        // If the user named a driver, its failure is reported as such; the advice about displays
        // would mislead.
        if (!options.offscreen && !driverChosen)
            throw NoDisplayError(std::string(kNoDisplay) + " (" + why + ")");
        throw WindowError("cannot start SDL video: " + why);
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    driver_ = driver ? driver : "";
    // A destructor does not run for an object whose constructor throws, so this releases by hand
    // whatever exists so far, the context before its window. The error text is taken first, before
    // the cleanup can change it.
    auto fail = [&](const std::string& what) {
        const std::string why = SDL_GetError();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        context_ = nullptr;
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        throw WindowError(what + ": " + why);
    };
    // SDL may settle on a driver that shows nothing. Unless that was asked for, it is treated as
    // no display, or the game would run unseen.
    if (!options.offscreen && !driverChosen && InvisibleDriver(driver_)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw NoDisplayError(kNoDisplay);
    }

    // A browser's only GL is WebGL2, which is OpenGL ES 3.0, and the page's animation frames
    // follow the display: its frames are paced as with vsync.
    const bool browser = driver_ == "emscripten";
    gles_ = options.gles || browser;
    // GL attributes are global to SDL and are read when the window and context are created, so
    // they are reset and set before both.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    // Gives version 3.0 for ES and 3.3 for desktop core, matching the shader dialect reported by
    // dialect().
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles_ ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles_ ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!window_)
        fail("cannot open a " + std::to_string(options.width) + "x" + std::to_string(options.height) +
             " window");
    context_ = SDL_GL_CreateContext(window_);
    if (!context_)
        fail(gles_ ? "cannot make an OpenGL ES 3.0 context" : "cannot make an OpenGL 3.3 core context");
    if (SDL_GL_MakeCurrent(window_, context_) != 0) fail("cannot use the OpenGL context");
    // No swap interval is set here, as the browser's callbacks already pace the frames.
    if (browser) {
        vsync_ = true;
        return;
    }
    // True only if vsync was wanted and the driver accepted it. Otherwise the interval is set to 0
    // explicitly, since a driver's default may be to wait. Both calls act on the current context,
    // so they follow SDL_GL_MakeCurrent.
    vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync_) SDL_GL_SetSwapInterval(0);
}

SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Clears the offscreen override, so a window opened later in this process chooses its driver
    // afresh.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

// SDL can look up GL functions only once a GL library is loaded, which creating the window has
// done.
gl::ProcLoader SdlWindow::procLoader() {
    return [](const char* name) { return SDL_GL_GetProcAddress(name); };
}

gl::ShaderDialect SdlWindow::dialect() const {
    return gles_ ? gl::ShaderDialect::Es300 : gl::ShaderDialect::Desktop330;
}

// In pixels, which can exceed WindowSize on a high-density screen.
void SdlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}
void SdlWindow::WindowSize(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
}
void SdlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine
