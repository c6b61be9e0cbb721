/*
 * Runs one windowed session frame by frame. Construction opens the window, attaches the render
 * server and installs the rest, and each Step then polls events, advances the engine by a measured
 * or fixed time, and either shows the frame or writes the screenshot. Once Step returns false,
 * later calls run nothing. The engine outlives the loop, so the destructor takes back what was
 * hooked into it, with the server going before the window.
 */
#include "engine/platform/sdl/window_loop.h"

#include <SDL2/SDL.h>

#include <optional>
#include <stdexcept>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/app_lifecycle.h"
#include "engine/platform/debug_overlay.h"
#include "engine/platform/input_script_feeder.h"
#include "engine/platform/sdl/sdl_app_events.h"
#include "engine/platform/sdl/sdl_audio_device.h"
#include "engine/render/render_world.h"
#include "engine/render_gl/gl_render_server.h"
#include "engine/ui/ui_drawing.h"

namespace engine {

namespace {

// About 10 ms at 48 kHz: the sound's delay behind the game, and the audio thread's period.
constexpr int kAudioBufferFrames = 512;

// Runs in the initializer list ahead of the window, so a bad screenshot time throws before
// anything opens. An explicit step wins over the 1/60 s that screenshot runs default to; an empty
// result means real time.
std::optional<double> FixedDt(const WindowRunOptions& options) {
    // Written as a negated >= so that NaN is refused too.
    if (options.screenshot && !(options.screenshotAt >= 0))
        throw std::invalid_argument("the screenshot time must be a non-negative number of seconds");
    return options.fixedDt      ? options.fixedDt
           : options.screenshot ? std::optional<double>(1.0 / 60.0)
                                : std::nullopt;
}

SdlWindowOptions WindowOptions(const WindowRunOptions& options, const std::optional<double>& fixedDt) {
    SdlWindowOptions windowOptions = options.window;
    if (fixedDt) windowOptions.vsync = false;  // a fixed-step run is not shown in real time
    return windowOptions;
}

}  // namespace

// Members initialize in declaration order, which lets the window use fixedDt_ and the event watch
// ask the window for its driver. The options are held by reference and must outlive the loop.
WindowLoop::WindowLoop(Engine& engine, const WindowRunOptions& options)
    : engine_(engine),
      options_(options),
      fixedDt_(FixedDt(options)),
      window_(WindowOptions(options, fixedDt_)),
      world_(engine.GetSystem<RenderWorld>()),
      lifecycle_(engine.GetSystem<AppLifecycle>()),
      // The browser's driver reports a hidden page as a hidden window.
      appEvents_(lifecycle_, engine.input(), window_.videoDriver() == "emscripten") {
    UpdateSizes();
    GlRenderServerOptions serverOptions;
    serverOptions.font = options.font;
    serverOptions.handOverTriangles = options.handOverTriangles;
    serverOptions.pickHullFaces = options.pickHullFaces;
    serverOptions.dialect = window_.dialect();
    server_ = &world_.AttachServer<GlRenderServer>(SdlWindow::procLoader(), serverOptions);
    // A constructor that throws never reaches its destructor, so the hooks in the engine are
    // undone here.
    try {
        Open();
    } catch (...) {
        engine.input().SetFeeder(nullptr);
        world_.DetachServer();  // while the window's context is still there
        throw;
    }
    // Time limits count from here, so an engine that has already run for a while still gets the
    // full span.
    start_ = engine.time().unscaledTime;
    frequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = SDL_GetPerformanceCounter();
}

void WindowLoop::Open() {
    Engine& engine = engine_;
    const WindowRunOptions& options = options_;
    UIDrawing::Install(engine);
    DebugOverlay::Install(engine);
    Log::Info("window {}x{} on SDL's {} driver; {}", engine.screenWidth, engine.screenHeight,
              window_.videoDriver(), server_->description());

    // A screenshot run is a picture, not a performance: it plays no sound.
    if (AudioSystem* audio = engine.FindSystem<AudioSystem>();
        audio && audio->mixer() && !options.screenshot) {
        audioDevice_ =
            std::make_unique<SdlAudioDevice>(*audio->mixer(), audio->sampleRate(), kAudioBufferFrames);
        if (!audioDevice_->isOpen()) audio->Close();  // nothing would ever drain its queue
    }
    if (options.script) engine.input().SetFeeder(MakeScriptFeeder(engine, *options.script));
}

WindowLoop::~WindowLoop() {
    engine_.input().SetFeeder(nullptr);
    audioDevice_.reset();
    // The server goes while its context is still current.
    world_.DetachServer();
}

void WindowLoop::UpdateSizes() {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    window_.DrawableSize(dw, dh);
    window_.WindowSize(ww, wh);
    // A drawable without area leaves the engine's last screen size in place.
    if (dw > 0 && dh > 0) {
        engine_.screenWidth = dw;
        engine_.screenHeight = dh;
    }
    translator_.SetSizes(ww, wh, dw, dh);
}

bool WindowLoop::Over() const {
    if (options_.stop && options_.stop->load()) return true;
    if (options_.frames && result_.frames >= *options_.frames) return true;
    // The tolerance absorbs rounding in summed steps: 0.5 s at 1/60 ends after 30 frames even if
    // the sum lands just below 0.5.
    return options_.seconds && engine_.time().unscaledTime - start_ >= *options_.seconds - 1e-9;
}

bool WindowLoop::Step() {
    // Limits are tested before the frame, so a limit of 0 frames runs none.
    if (over_ || Over()) {
        over_ = true;
        return false;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) result_.closed = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            UpdateSizes();
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            translator_.ReleaseKeys(engine_.input());
        translator_.Handle(event, engine_.input());
    }
    // The queue is drained first, then the run ends without another frame being stepped or
    // counted.
    if (result_.closed) {
        over_ = true;
        return false;
    }

    const Uint64 now = SDL_GetPerformanceCounter();
    const double real = static_cast<double>(now - last_) / frequency_;
    last_ = now;
    // A screenshot run only draws the frame it keeps: software rendering of every
    // frame before it costs a hundred times the simulation.
    const auto reached = [&](double time) { return time - start_ >= options_.screenshotAt - 1e-9; };
    // Looks one step ahead: for 0.5 s at 1/60, drawing stays off until 29 frames have run, then
    // goes on for the 30th. An afterFrame callback keeps every frame drawn. The step is always set
    // in screenshot runs.
    if (options_.screenshot && !options_.afterFrame)
        world_.SetDrawing(reached(engine_.time().unscaledTime + *fixedDt_));
    engine_.Step(fixedDt_ ? *fixedDt_ : real);
    ++result_.frames;
    if (options_.afterFrame) options_.afterFrame(*server_);

    if (options_.screenshot && reached(engine_.time().unscaledTime)) {
        // Covers a frame that reached the time though the look-ahead had left drawing off.
        if (!world_.drawing()) {
            world_.SetDrawing(true);
            world_.RenderFrame();
        }
        gl::WritePng(*options_.screenshot, server_->ReadFrame());
        Log::Info("screenshot of frame {} ({:.3f} s) written to {}", engine_.time().frameCount,
                  engine_.time().unscaledTime, options_.screenshot->string());
        over_ = true;
        return false;
    }
    window_.Swap();
    if (!window_.vsync() && !fixedDt_) {
        // No vsync (a virtual display): keep to about 60 frames a second.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency_;
        // Truncates to whole milliseconds: 4 ms spent leaves 12.67, so it waits 12.
        if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
    }
    return true;
}

}  // namespace engine
