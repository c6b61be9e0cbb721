// One frame of the playground (the dancer, its markers, the HUD) drawn by the OpenGL server
// at 540x960 on whatever GL the machine has (Mesa's llvmpipe on CI), in SDL's offscreen
// window, so no display is needed. Each iteration is a whole frame: the engine's frame with
// its render phase, then glFinish so the rasteriser's work is inside the figure. CPU time is
// the whole process's (llvmpipe rasterises on worker threads); real time is the wall clock.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/camera/camera_system.h"
#include "engine/content/content_files.h"
#include "engine/content/content_project.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/debug_overlay.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/render_world.h"
#include "engine/render_gl/gl_render_server.h"
#include "engine/ui/ui_drawing.h"
#include "game/game_content_types.h"
#include "support/allocation_counter.h"

namespace {

void BM_PlaygroundFrameOnOpenGL(benchmark::State& state) {
    engine::Log::SetStderrMinimumLevel(engine::LogLevel::Error);
    RegisterGameContentTypes();
    const auto project = engine::content::LoadContentProject(engine::content::DefaultContentDirectory());
    const auto scene = engine::content::FindScene(project, "playground");
    if (!scene) {
        state.SkipWithError("no playground scene in the content");
        return;
    }
    engine::SdlWindowOptions options;
    options.offscreen = true;
    options.width = 540;
    options.height = 960;
    engine::SdlWindow window(options);
    engine::Engine engine;
    engine.screenWidth = 540;
    engine.screenHeight = 960;
    engine::Time::SetFixedDeltaTime(project.settings.physicsStep);
    engine.GetSystem<engine::CameraSystem>().defaultBlendTime = project.settings.defaultBlendTime;
    engine.SetBuildList(engine::content::MakeBuildList(project));
    engine.LoadSceneNow(*scene);
    auto& world = engine.GetSystem<engine::RenderWorld>();
    auto& server = world.AttachServer<engine::GlRenderServer>(engine::SdlWindow::procLoader());
    engine::UIDrawing::Install(engine);
    engine::DebugOverlay::Install(engine);
    // Past the markers' appearance, into the steady dance.
    for (int i = 0; i < 120; ++i) engine.Step(1.0 / 60.0);
    server.Finish();

    const long long allocationsBefore = orbdance_bench::HeapAllocations();
    long long frames = 0;
    for (auto _ : state) {
        engine.Step(1.0 / 60.0);
        server.Finish();
        window.Swap();
        ++frames;
    }
    const long long allocations = orbdance_bench::HeapAllocations() - allocationsBefore;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    orbdance_bench::RequireNoAllocations(state, allocations, "steady window frames");
    const auto& last = server.lastFrame();
    state.counters["meshes"] = last.meshDraws;
    state.counters["ui_items"] = last.uiItems;
    state.counters["glyphs"] = last.glyphs;
    world.DetachServer();
}
// CPU time of the game's own thread (what the frame costs the game loop)...
BENCHMARK(BM_PlaygroundFrameOnOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();
// ...and of the whole process, software rasteriser threads included.
BENCHMARK(BM_PlaygroundFrameOnOpenGL)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
