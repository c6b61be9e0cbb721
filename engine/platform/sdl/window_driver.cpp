#include "engine/platform/sdl/window_driver.h"

#include <SDL2/SDL.h>

#include <memory>
#include <optional>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/app_lifecycle.h"
#include "engine/platform/debug_overlay.h"
#include "engine/platform/input_script_feeder.h"
#include "engine/platform/sdl/sdl_app_events.h"
#include "engine/platform/sdl/sdl_audio_device.h"
#include "engine/platform/sdl/sdl_input_translator.h"
#include "engine/render/render_world.h"
#include "engine/render_gl/gl_render_server.h"
#include "engine/ui/ui_drawing.h"

namespace engine {

namespace {

// Detaches the server while its context is still current, whatever ends the run.
struct ServerAttachment {
    RenderWorld& world;
    ~ServerAttachment() { world.DetachServer(); }
};

// About 10 ms at 48 kHz: the sound's delay behind the game, and the audio thread's period.
constexpr int kAudioBufferFrames = 512;

}  // namespace

WindowRunResult RunWindowed(Engine& engine, const WindowRunOptions& options) {
    if (options.screenshot && !(options.screenshotAt >= 0))
        throw std::invalid_argument("the screenshot time must be a non-negative number of seconds");
    const std::optional<double> fixedDt = options.fixedDt      ? options.fixedDt
                                          : options.screenshot ? std::optional<double>(1.0 / 60.0)
                                                               : std::nullopt;
    SdlWindowOptions windowOptions = options.window;
    if (fixedDt) windowOptions.vsync = false;  // a fixed-step run is not shown in real time
    SdlWindow window(windowOptions);

    auto update_sizes = [&](SdlInputTranslator& translator) {
        int dw = 0, dh = 0, ww = 0, wh = 0;
        window.DrawableSize(dw, dh);
        window.WindowSize(ww, wh);
        if (dw > 0 && dh > 0) {
            engine.screenWidth = dw;
            engine.screenHeight = dh;
        }
        translator.SetSizes(ww, wh, dw, dh);
    };
    SdlInputTranslator translator;
    update_sizes(translator);

    GlRenderServerOptions serverOptions;
    serverOptions.font = options.font;
    serverOptions.handOverTriangles = options.handOverTriangles;
    serverOptions.pickHullFaces = options.pickHullFaces;
    serverOptions.dialect = window.dialect();
    RenderWorld& world = engine.GetSystem<RenderWorld>();
    auto& server = world.AttachServer<GlRenderServer>(SdlWindow::procLoader(), serverOptions);
    ServerAttachment attachment{world};
    UIDrawing::Install(engine);
    DebugOverlay::Install(engine);
    Log::Info("window {}x{} on SDL's {} driver; {}", engine.screenWidth, engine.screenHeight,
              window.videoDriver(), server.description());

    // A screenshot run is a picture, not a performance: it plays no sound.
    std::unique_ptr<SdlAudioDevice> audioDevice;
    if (AudioSystem* audio = engine.FindSystem<AudioSystem>();
        audio && audio->mixer() && !options.screenshot) {
        audioDevice =
            std::make_unique<SdlAudioDevice>(*audio->mixer(), audio->sampleRate(), kAudioBufferFrames);
        if (!audioDevice->isOpen()) audio->Close();  // nothing would ever drain its queue
    }
    // The browser's driver reports a hidden page as a hidden window.
    SdlAppEventWatch appEvents(engine.GetSystem<AppLifecycle>(), engine.input(),
                               window.videoDriver() == "emscripten");

    if (options.script) engine.input().SetFeeder(MakeScriptFeeder(engine, *options.script));
    struct FeederReset {
        Engine& engine;
        ~FeederReset() { engine.input().SetFeeder(nullptr); }
    } feederReset{engine};

    WindowRunResult result;
    const double start = engine.time().unscaledTime;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    for (;;) {
        if (options.stop && options.stop->load()) break;
        if (options.frames && result.frames >= *options.frames) break;
        if (options.seconds && engine.time().unscaledTime - start >= *options.seconds - 1e-9) break;

        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) result.closed = true;
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                update_sizes(translator);
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                translator.ReleaseKeys(engine.input());
            translator.Handle(event, engine.input());
        }
        if (result.closed) break;

        const Uint64 now = SDL_GetPerformanceCounter();
        const double real = static_cast<double>(now - last) / frequency;
        last = now;
        // A screenshot run only draws the frame it keeps: software rendering of every
        // frame before it costs a hundred times the simulation.
        const auto reached = [&](double time) { return time - start >= options.screenshotAt - 1e-9; };
        if (options.screenshot && !options.afterFrame)
            world.SetDrawing(reached(engine.time().unscaledTime + *fixedDt));
        engine.Step(fixedDt ? *fixedDt : real);
        ++result.frames;
        if (options.afterFrame) options.afterFrame(server);

        if (options.screenshot && reached(engine.time().unscaledTime)) {
            if (!world.drawing()) {
                world.SetDrawing(true);
                world.RenderFrame();
            }
            gl::WritePng(*options.screenshot, server.ReadFrame());
            Log::Info("screenshot of frame {} ({:.3f} s) written to {}", engine.time().frameCount,
                      engine.time().unscaledTime, options.screenshot->string());
            break;
        }
        window.Swap();
        if (!window.vsync() && !fixedDt) {
            // No vsync (a virtual display): keep to about 60 frames a second.
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
            if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
        }
    }
    return result;
}

}  // namespace engine
