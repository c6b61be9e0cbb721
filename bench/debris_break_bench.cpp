// One building of 6 × 6 × 6 unit cubes broken on a warm pool, its 108 pieces turned off
// again after each break: the cost of a break and of the return, and the heap allocations
// per break once the pool holds every piece. The break makes no objects ("objects" stays
// put); the allocations it counts are the physics world's, about five per piece each time a
// body and its collider leave and re-enter the world on deactivation and activation.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_content_types.h"
#include "engine/physics/rigidbody.h"
#include "runtime/destructible_building/debris_creator.h"
#include "runtime/destructible_building/debris_pool_object.h"
#include "runtime/destructible_building/destructible_building_settings.h"
#include "runtime/pools/object_pool/abstract_pool.h"
#include "runtime/runtime_content_types.h"
#include "support/allocation_counter.h"

namespace {

using Code::Vantrel::DestructibleBuilding::Runtime::DebrisPoolObject;
using Vantrel::Runtime::DestructibleBuilding::Messages::DebrisCreator;

void DebrisBreakTurnOffAll(engine::GameObject& pool) {
    for (engine::Transform* child : pool.transform().children())
        if (child->gameObject().activeSelf()) child->gameObject().GetComponent<DebrisPoolObject>()->TurnOff();
}

void BM_DebrisBreakOnWarmPool(benchmark::State& state) {
    engine::Log::SetStderrMinimumLevel(engine::LogLevel::Error);
    engine::RegisterPhysicsContentTypes();
    Vantrel::Runtime::RegisterRuntimeContentTypes();
    engine::Engine context;
    engine::Ref<DebrisCreator> creator;
    engine::Ref<Vantrel::Runtime::Pools::ObjectPool::AbstractPool> pool;
    context.SetBuildList(
        {{"Debris", [&](engine::Scene&) {
              auto piece = engine::GameObject::Create("DebrisPiece");
              piece->AddComponent<engine::BoxCollider>();
              piece->AddComponent<engine::Rigidbody>();
              auto poolObject = piece->AddComponent<DebrisPoolObject>();
              piece->SetActive(false);
              pool = engine::GameObject::Create("DebrisPool")
                         ->AddComponent<Vantrel::Runtime::Pools::ObjectPool::AbstractPool>();
              pool->poolObjectTemplate = poolObject;
              pool->poolSize = 108;
              auto building = engine::GameObject::Create("Building");
              building->transform().SetLocalScale({6, 6, 6});
              building->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
              building->AddComponent<
                  Vantrel::Runtime::DestructibleBuilding::Messages::DestructibleBuildingSettings>();
              creator = building->AddComponent<DebrisCreator>();
          }}});
    context.LoadSceneNow(0);
    context.StepFrames(1, 1.0 / 60.0);
    creator->SetPool(*pool);
    creator->BreakBuilding({0, 1, 0});  // every piece has been out once
    DebrisBreakTurnOffAll(pool->gameObject());
    const long long before = orbdance_bench::HeapAllocations();
    for (auto _ : state) {
        creator->BreakBuilding({0, 1, 0});
        DebrisBreakTurnOffAll(pool->gameObject());
    }
    state.counters["allocs_per_break"] =
        benchmark::Counter(static_cast<double>(orbdance_bench::HeapAllocations() - before) /
                           static_cast<double>(state.iterations()));
    state.counters["objects"] = static_cast<double>(context.liveObjectCount());
}
BENCHMARK(BM_DebrisBreakOnWarmPool);

}  // namespace
