// The physics world at the game's size: 30 crowd dancers of a kinematic root with 9 bone
// colliders each, 40 loose debris pieces, a floor. Measures one physics step (sync,
// simulate, write back, contact events) and one sphere cast, which syncs the scene first.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace {

using engine::Vector3;

void BuildStage() {
    engine::GameObject& floor = *engine::GameObject::Create("floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<engine::BoxCollider>()->SetSize({60, 1, 60});
    for (int d = 0; d < 30; ++d) {
        engine::GameObject& dancer = *engine::GameObject::Create("dancer");
        dancer.transform().SetPosition(
            {static_cast<float>(d % 6) * 4 - 10, 0, static_cast<float>(d / 6) * 4});
        dancer.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        engine::Transform* parent = &dancer.transform();
        for (int b = 0; b < 9; ++b) {
            engine::GameObject& bone = *engine::GameObject::Create("bone", parent);
            bone.SetLayer(9);
            bone.transform().SetLocalPosition({0, 0.2f, 0});
            bone.AddComponent<engine::SphereCollider>()->SetRadius(0.15f);
            parent = &bone.transform();
        }
    }
    for (int p = 0; p < 40; ++p) {
        engine::GameObject& piece = *engine::GameObject::Create("piece");
        piece.transform().SetPosition(
            {static_cast<float>(p % 8) - 4, 1 + static_cast<float>(p / 8) * 1.2f, -8});
        piece.AddComponent<engine::BoxCollider>();
        piece.AddComponent<engine::Rigidbody>();
    }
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
