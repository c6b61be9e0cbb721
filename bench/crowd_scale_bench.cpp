// A finale at crowd scale, stepped headless: N crowd dancers of the shipped prefab (each with
// its colliders, bodies, animator and endless path tween), 128 debris pieces falling on a
// floor and 500 extra endless tweens. The dancers dance in groups of ten on a grid of random
// dance areas, as a level would lay out a large crowd: one area's dancers all start from its
// centre and come back to it on every loop, so a single area for the whole crowd would pile
// every dancer on one spot and measure the contacts of that pile. A frame's cost should then
// grow linearly with N. Heap allocations per frame are reported.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/content/content_files.h"
#include "engine/content/content_project.h"
#include "engine/content/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_names.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/loop_type.h"
#include "engine/tween/scale_tweens.h"
#include "engine/tween/tween_manager.h"
#include "game/crowd/random_dance_area_creator.h"
#include "game/game_content_types.h"
#include "support/allocation_counter.h"

namespace {

constexpr int kCrowdScaleDebrisPieces = 128;
constexpr int kCrowdScaleExtraTweens = 500;
constexpr int kCrowdScaleDancersPerArea = 10;
// Each area is 8 m square, its centre 10 m from its neighbours'.
constexpr float kCrowdScaleAreaSize = 8.f;
constexpr float kCrowdScaleAreaPitch = 10.f;

struct CrowdScaleCounts {
    std::size_t objects = 0, colliders = 0, bodies = 0, tweens = 0;
};

// Builds the scene and counts what it made; `bulbs` get the extra tweens once it runs.
void BuildCrowdScaleScene(const engine::content::ContentFiles& files, int dancers, CrowdScaleCounts& counts,
                          std::vector<engine::Ref<engine::GameObject>>& bulbs) {
    engine::content::SceneLoader loader(files);
    const auto countBodies = [&](engine::GameObject& root) {
        counts.colliders += root.GetComponentsInChildren<engine::Collider>(true).size();
        counts.bodies += root.GetComponentsInChildren<engine::Rigidbody>(true).size();
    };
    const int areas = (dancers + kCrowdScaleDancersPerArea - 1) / kCrowdScaleDancersPerArea;
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(areas))));
    const float side = kCrowdScaleAreaPitch * static_cast<float>(columns);

    auto floor = engine::GameObject::Create("Floor");
    floor->transform().SetPosition({side / 2, -0.5f, side / 2});
    floor->transform().SetLocalScale({side + 20, 1, side + 20});
    floor->AddComponent<engine::BoxCollider>();
    countBodies(*floor);

    engine::Ref<RandomDanceAreaCreator> creator;
    for (int i = 0; i < dancers; ++i) {
        if (i % kCrowdScaleDancersPerArea == 0) {
            const int n = i / kCrowdScaleDancersPerArea;
            auto area = engine::GameObject::Create("DanceArea");
            area->transform().SetPosition({kCrowdScaleAreaPitch * (static_cast<float>(n % columns) + 0.5f), 0,
                                           kCrowdScaleAreaPitch * (static_cast<float>(n / columns) + 0.5f)});
            area->transform().SetLocalScale({kCrowdScaleAreaSize, 0.1f, kCrowdScaleAreaSize});
            creator = area->AddComponent<RandomDanceAreaCreator>();
            creator->cubeToAlign = area->AddComponent<engine::MeshRenderer>();
            creator->moveDuration = 8;
        }
        // Roots, as the spawners make them: a limb of a crowd dancer takes every body under its
        // root for its own, so a shared parent would make each limb own the whole crowd.
        engine::GameObject& dancer = loader.LoadPrefab("prefabs/crowd_dancer.json");
        creator->dancersList.emplace_back(&dancer.transform());
        countBodies(dancer);
    }

    // A loose pile beside the area, falling from up to 8 m: what a demolished tower throws.
    for (int i = 0; i < kCrowdScaleDebrisPieces; ++i) {
        engine::GameObject& piece = loader.LoadPrefab("prefabs/debris_piece.json");
        piece.transform().SetPosition({side + 3 + static_cast<float>(i % 4) * 1.2f,
                                       2 + static_cast<float>(i / 16), static_cast<float>(i / 4 % 4) * 1.2f});
        countBodies(piece);
    }
    for (int i = 0; i < kCrowdScaleExtraTweens; ++i) bulbs.push_back(engine::GameObject::Create("Bulb"));
}

// The content, settings and seed the crowd scene is built with; returns its files.
std::shared_ptr<const engine::content::ContentFiles> PrepareCrowdScale(engine::Engine& engine) {
    engine::Log::SetStderrMinimumLevel(engine::LogLevel::Error);
    RegisterGameContentTypes();
    const auto project = engine::content::LoadContentProject(engine::content::DefaultContentDirectory());
    engine::LayerNames::Assign(project.settings.layerNames);
    engine::Random::InitState(7);
    engine.SetPreferences(std::make_unique<engine::Preferences>(std::filesystem::temp_directory_path() /
                                                                "orbdance_bench_prefs.json"));
    engine::Time::SetFixedDeltaTime(project.settings.physicsStep);
    return project.files;
}

bool StartCrowdScale(engine::Engine& engine, int dancers, CrowdScaleCounts& counts, benchmark::State& state) {
    const auto files = PrepareCrowdScale(engine);
    std::vector<engine::Ref<engine::GameObject>> bulbs;
    engine.SetBuildList({{"CrowdScale", [files, dancers, &counts, &bulbs](engine::Scene&) {
                              BuildCrowdScaleScene(*files, dancers, counts, bulbs);
                          }}});
    engine.LoadSceneNow(0);
    float period = 0.5f;
    for (auto& bulb : bulbs) {
        if (!bulb) {
            state.SkipWithError("an extra tween object is gone");
            return false;
        }
        engine::TweenLocalScale(bulb->transform(), 1.3f, period += 0.001f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    // Four seconds in: the dancers are well away from their areas' centres (their paths take
    // 8 s each way, all in step) and the debris has landed.
    engine.StepFrames(240, 1.0 / 60.0);
    return true;
}

void BM_CrowdScaleHeadlessFrame(benchmark::State& state) {
    const int dancers = static_cast<int>(state.range(0));
    engine::Engine engine;
    CrowdScaleCounts counts;
    if (!StartCrowdScale(engine, dancers, counts, state)) return;
    counts.objects = engine.liveObjectCount();
    counts.tweens = engine::TweenManager::Current().activeCount();
    long long frames = 0, allocations = 0;
    for (auto _ : state) {
        const long long before = orbdance_bench::HeapAllocations();
        engine.Step(1.0 / 60.0);
        allocations += orbdance_bench::HeapAllocations() - before;
        ++frames;
    }
    state.counters["dancers"] = dancers;
    state.counters["objects"] = static_cast<double>(counts.objects);
    state.counters["colliders"] = static_cast<double>(counts.colliders);
    state.counters["bodies"] = static_cast<double>(counts.bodies);
    state.counters["tweens"] = static_cast<double>(counts.tweens);
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["us_per_dancer"] =
        benchmark::Counter(static_cast<double>(dancers),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// The same stretch of game time at every size (seconds 4 to 5), so that the sizes compare. The
// benchmarks' smoke run (ORBDANCE_BENCH_SMOKE set) takes only the smallest crowd: building and
// unloading 5,000 dancers takes minutes, longer still under the sanitizers.
const bool crowdScaleRegistered = [] {
    auto* bench = benchmark::RegisterBenchmark("BM_CrowdScaleHeadlessFrame", BM_CrowdScaleHeadlessFrame);
    bench->Arg(100);
    if (!std::getenv("ORBDANCE_BENCH_SMOKE")) bench->Arg(1000)->Arg(5000);
    bench->Iterations(60)->Unit(benchmark::kMicrosecond);
    return true;
}();

// Loading the crowd scene (building every object and its creation callbacks) and unloading
// it again (destroy callbacks, then the memory at the end of the next frame), timed apart.
// Unloading must stay linear in the crowd: every registry a component leaves on the way out
// removes it in O(1).
void BM_CrowdScaleLoadAndUnload(benchmark::State& state) {
    const int dancers = static_cast<int>(state.range(0));
    using Clock = std::chrono::steady_clock;
    double loadSeconds = 0, unloadSeconds = 0;
    std::size_t objects = 0;
    for (auto _ : state) {
        engine::Engine engine;
        const auto files = PrepareCrowdScale(engine);
        CrowdScaleCounts counts;
        std::vector<engine::Ref<engine::GameObject>> bulbs;
        engine.SetBuildList(
            {{"CrowdScale", [files, dancers, &counts, &bulbs](
                                engine::Scene&) { BuildCrowdScaleScene(*files, dancers, counts, bulbs); }},
             {"Empty", nullptr}});
        const auto start = Clock::now();
        engine.LoadSceneNow(0);
        const auto loaded = Clock::now();
        objects = engine.liveObjectCount();
        engine.LoadSceneNow(1);
        engine.Step(1.0 / 60.0);
        const auto unloaded = Clock::now();
        if (engine.liveObjectCount() != 0) state.SkipWithError("the crowd scene left objects behind");
        loadSeconds += std::chrono::duration<double>(loaded - start).count();
        unloadSeconds += std::chrono::duration<double>(unloaded - loaded).count();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["dancers"] = dancers;
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["load_ms"] = loadSeconds * 1000 / runs;
    state.counters["unload_ms"] = unloadSeconds * 1000 / runs;
}
const bool crowdLoadRegistered = [] {
    auto* bench = benchmark::RegisterBenchmark("BM_CrowdScaleLoadAndUnload", BM_CrowdScaleLoadAndUnload);
    bench->Arg(100);
    if (!std::getenv("ORBDANCE_BENCH_SMOKE")) bench->Arg(1000)->Arg(5000);
    bench->Iterations(1)->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
