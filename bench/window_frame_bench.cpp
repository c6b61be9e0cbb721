// Window frames at 540x960 drawn by the OpenGL server on whatever GL the machine has (Mesa's
// llvmpipe on CI), in SDL's offscreen window, so no display is needed, on a desktop OpenGL 3.3
// core context and on an OpenGL ES 3.0 one (what a phone runs). Each iteration is a whole
// frame: the engine's frame with its render phase, then glFinish so the rasteriser's work is
// inside the figure, then the swap. Real time is the wall clock; CPU time is the whole
// process's (llvmpipe rasterises on worker threads, LP_NUM_THREADS of them).
//
// - Playground: the dancer, its markers and the HUD, a steady frame that must not allocate.
// - Level: Level1 in play, the shipped victory script dragging the markers, from 6 s on (a
//   sublevel arriving, drags and releases), every frame drawn from the start as in play; it
//   must not allocate.
// - Finale: the same session from the victory's explosion on (25.3 s): the crowd, the fire
//   and smoke particles and the debris flying, under the slow motion.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/camera/camera_system.h"
#include "engine/content/content_files.h"
#include "engine/content/content_project.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/layer_names.h"
#include "engine/platform/debug_overlay.h"
#include "engine/platform/input_script.h"
#include "engine/platform/input_script_feeder.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/render_world.h"
#include "engine/render_gl/gl_render_server.h"
#include "engine/ui/ui_drawing.h"
#include "game/game_content_types.h"
#include "support/allocation_counter.h"

namespace {

struct WindowFrameCase {
    const char* scene;
    double startAt;      // seconds of unscaled time before measuring
    bool drawWarmUp;     // draw those too (otherwise only their last two frames)
    bool victoryScript;  // play content/input_scripts/level1_victory.jsonl
    bool mustNotAllocate;
};

constexpr WindowFrameCase kWindowFramePlayground{"playground", 2.0, false, false, true};
constexpr WindowFrameCase kWindowFrameLevel{"Level1", 6.0, true, true, true};
constexpr WindowFrameCase kWindowFrameFinale{"Level1", 25.3, false, true, true};

void WindowFrame(benchmark::State& state, const WindowFrameCase& c, bool gles) {
    engine::Log::SetStderrMinimumLevel(engine::LogLevel::Error);
    RegisterGameContentTypes();
    const auto contentDir = engine::content::DefaultContentDirectory();
    const auto project = engine::content::LoadContentProject(contentDir);
    const auto scene = engine::content::FindScene(project, c.scene);
    if (!scene) {
        state.SkipWithError((std::string("no ") + c.scene + " scene in the content").c_str());
        return;
    }
    std::optional<engine::InputScript> script;
    if (c.victoryScript)
        script = engine::InputScript::LoadFile(contentDir / "input_scripts" / "level1_victory.jsonl");

    engine::SdlWindowOptions options;
    options.offscreen = true;
    options.width = 540;
    options.height = 960;
    options.vsync = false;
    options.gles = gles;
    engine::SdlWindow window(options);
    engine::Engine engine;
    engine::LayerNames::Assign(project.settings.layerNames);
    engine::Random::InitState(7);
    // Kept in memory only: nothing here saves them.
    engine.SetPreferences(std::make_unique<engine::Preferences>(std::filesystem::temp_directory_path() /
                                                                "orbdance_window_bench_prefs.json"));
    engine.screenWidth = 540;
    engine.screenHeight = 960;
    engine::Time::SetFixedDeltaTime(project.settings.physicsStep);
    engine.GetSystem<engine::CameraSystem>().defaultBlendTime = project.settings.defaultBlendTime;
    engine.SetBuildList(engine::content::MakeBuildList(project));
    engine.LoadSceneNow(*scene);
    auto& world = engine.GetSystem<engine::RenderWorld>();
    engine::GlRenderServerOptions serverOptions;
    serverOptions.dialect = window.dialect();
    auto& server = world.AttachServer<engine::GlRenderServer>(engine::SdlWindow::procLoader(), serverOptions);
    engine::UIDrawing::Install(engine);
    engine::DebugOverlay::Install(engine);
    if (script) engine.input().SetFeeder(engine::MakeScriptFeeder(engine, *script));
    // The frames before the measured ones are stepped without drawing, as a screenshot run
    // does, unless the case draws them as play does; the last two are drawn so every cache
    // is warm.
    const double dt = 1.0 / 60.0;
    while (engine.time().unscaledTime < c.startAt - 2 * dt - 1e-9) {
        world.SetDrawing(c.drawWarmUp);
        engine.Step(dt);
        if (c.drawWarmUp) {
            server.Finish();
            window.Swap();
        }
    }
    world.SetDrawing(true);
    for (int i = 0; i < 2; ++i) engine.Step(dt);
    server.Finish();

    const long long allocationsBefore = orbdance_bench::HeapAllocations();
    long long frames = 0;
    for (auto _ : state) {
        engine.Step(dt);
        server.Finish();
        window.Swap();
        ++frames;
    }
    const long long allocations = orbdance_bench::HeapAllocations() - allocationsBefore;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    if (c.mustNotAllocate) orbdance_bench::RequireNoAllocations(state, allocations, "window frames");
    const auto& last = server.lastFrame();
    state.counters["meshes"] = last.meshDraws;
    state.counters["triangles"] = static_cast<double>(last.triangles);
    state.counters["particles"] = last.particles;
    state.counters["ui_items"] = last.uiItems;
    state.SetLabel(gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core");
    engine.input().SetFeeder(nullptr);
    world.DetachServer();
}

void BM_PlaygroundWindowFrame(benchmark::State& state) {
    WindowFrame(state, kWindowFramePlayground, state.range(0) != 0);
}
void BM_LevelWindowFrame(benchmark::State& state) {
    WindowFrame(state, kWindowFrameLevel, state.range(0) != 0);
}
void BM_FinaleWindowFrame(benchmark::State& state) {
    WindowFrame(state, kWindowFrameFinale, state.range(0) != 0);
}

// Argument 0: desktop OpenGL; 1: OpenGL ES. The level and the finale move on, so each run
// measures the same stretch of the session: 2 s of the dance, 1 s from the explosion. The
// benchmarks' smoke run (ORBDANCE_BENCH_SMOKE set) draws a few frames of each.
const int windowFrameSmoke = std::getenv("ORBDANCE_BENCH_SMOKE") ? 1 : 0;
BENCHMARK(BM_PlaygroundWindowFrame)
    ->ArgName("gles")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_LevelWindowFrame)
    ->ArgName("gles")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(windowFrameSmoke ? 3 : 120)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_FinaleWindowFrame)
    ->ArgName("gles")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(windowFrameSmoke ? 3 : 60)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
