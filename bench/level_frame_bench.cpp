// One headless frame of a level left alone (no input): the dance, sublevels, tweens, the
// physics step and the HUD's components, with no render server attached. The frame's heap
// allocations are reported per frame; a steady frame must make none.
#include <benchmark/benchmark.h>

#include "engine/camera/camera_system.h"
#include "engine/content/content_files.h"
#include "engine/content/content_project.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/layer_names.h"
#include "game/game_content_types.h"
#include "support/allocation_counter.h"

namespace {

void BM_IdleLevelHeadlessFrame(benchmark::State& state) {
    engine::Log::SetStderrMinimumLevel(engine::LogLevel::Error);
    RegisterGameContentTypes();
    const auto project = engine::content::LoadContentProject(engine::content::DefaultContentDirectory());
    const auto scene = engine::content::FindScene(project, "Level1");
    if (!scene) {
        state.SkipWithError("no Level1 scene in the content");
        return;
    }
    engine::LayerNames::Assign(project.settings.layerNames);
    engine::Random::InitState(7);
    engine::Engine engine;
    engine.screenWidth = 540;
    engine.screenHeight = 960;
    engine::Time::SetFixedDeltaTime(project.settings.physicsStep);
    engine.GetSystem<engine::CameraSystem>().defaultBlendTime = project.settings.defaultBlendTime;
    engine.SetBuildList(engine::content::MakeBuildList(project));
    engine.LoadSceneNow(*scene);
    // Past the level's opening, into the steady dance.
    for (int i = 0; i < 300; ++i) engine.Step(1.0 / 60.0);

    const long long allocationsBefore = orbdance_bench::HeapAllocations();
    long long frames = 0;
    for (auto _ : state) {
        engine.Step(1.0 / 60.0);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(orbdance_bench::HeapAllocations() - allocationsBefore) /
                     static_cast<double>(frames)
               : 0;
}
BENCHMARK(BM_IdleLevelHeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
