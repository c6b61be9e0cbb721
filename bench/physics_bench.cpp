// The physics world at the game's size: 30 crowd dancers of a kinematic root with 9 bone
// colliders each, 40 loose debris pieces, a floor. Measures one physics step (sync,
// simulate, write back, contact events) and one sphere cast, which syncs the scene first.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "support/physics_stage.h"

namespace {

using engine::Vector3;

void BuildStage() {
    orbdance_bench::PhysicsStage stage;
    stage.dancerAt = [](int d) {
        return Vector3(static_cast<float>(d % 6) * 4 - 10, 0, static_cast<float>(d / 6) * 4);
    };
    stage.pieceAt = [](int p) {
        return Vector3(static_cast<float>(p % 8) - 4, 1 + static_cast<float>(p / 8) * 1.2f, -8);
    };
    orbdance_bench::BuildPhysicsStage(stage);
}

void BM_PhysicsStep(benchmark::State& state) {
    engine::Log::SetStderrMinimumLevel(engine::LogLevel::Error);
    engine::Engine context;
    BuildStage();
    engine::PhysicsWorld& world = context.GetSystem<engine::PhysicsWorld>();
    for (int i = 0; i < 100; ++i) world.Simulate(0.02f);  // let the debris settle
    for (auto _ : state) world.Simulate(0.02f);
}
BENCHMARK(BM_PhysicsStep);

void BM_SphereCastOnLookAtableLayer(benchmark::State& state) {
    engine::Log::SetStderrMinimumLevel(engine::LogLevel::Error);
    engine::Engine context;
    BuildStage();
    context.GetSystem<engine::PhysicsWorld>().Simulate(0.02f);
    engine::RaycastHit hit;
    for (auto _ : state) {
        const bool found =
            engine::Physics::SphereCast(Vector3(0, 1, -20), 0.5f, Vector3(0, 0, 1), hit, 40, 1 << 9);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_SphereCastOnLookAtableLayer);

}  // namespace
