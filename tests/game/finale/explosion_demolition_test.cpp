/*
 * Checks that ExplosionDemolition links a particle system to a building: when the explosion plays,
 * the building is broken into pieces from a pool and switched off. The test builds both by hand,
 * starts the explosion itself and reads the result from the building's active state and the pool's
 * idle count.
 */
#include "game/finale/explosion_demolition.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/game_content_types.h"
#include "runtime/destructible_building/debris_pool_object.h"
#include "runtime/destructible_building/destructible_building_settings.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;
using Vantrel::Runtime::DestructibleBuilding::Messages::DebrisCreator;
using Vantrel::Runtime::DestructibleBuilding::Messages::DestructibleBuildingSettings;
using Vantrel::Runtime::Pools::ObjectPool::AbstractPool;

class ExplosionDemolitionTest : public testing_support::EngineTest {
protected:
    ExplosionDemolitionTest() { RegisterGameContentTypes(); }  // the pool copies its template
};

// A 2×2×2 building: the break takes every second cell, four pieces, once.
TEST_F(ExplosionDemolitionTest, TheFirstFrameTheExplosionPlaysBreaksTheBuildingIntoPooledPieces) {
    Ref<ParticleSystem> explosion;
    Ref<AbstractPool> pool;
    Ref<GameObject> building;
    LoadScene([&](Scene&) {
        auto piece = GameObject::Create("Piece");
        piece->AddComponent<BoxCollider>();
        piece->AddComponent<Rigidbody>()->useGravity = false;
        auto pieceObject =
            piece->AddComponent<Code::Vantrel::DestructibleBuilding::Runtime::DebrisPoolObject>();
        // The piece serves only as the pool's template and should not take part in the scene.
        piece->SetActive(false);
        pool = GameObject::Create("DebrisPool")->AddComponent<AbstractPool>();
        pool->poolObjectTemplate = pieceObject;
        // More than the four pieces needed, so the idle count shows exactly how many were taken.
        pool->poolSize = 10;
        explosion = GameObject::Create("BigBoom")->AddComponent<ParticleSystem>();
        // The explosion must wait for the Play call below, or the building could break during the
        // first five frames.
        explosion->main.playOnAwake = false;
        building = GameObject::Create("Tower");
        // The scale gives 2 * 2 * 2 = 8 cells, and taking every second one makes 4 pieces.
        building->transform().SetLocalScale({2, 2, 2});
        building->AddComponent<Rigidbody>()->SetIsKinematic(true);
        building->AddComponent<DestructibleBuildingSettings>();
        auto demolition = building->AddComponent<ExplosionDemolition>();
        demolition->building = building->AddComponent<DebrisCreator>();
        demolition->debrisPool = pool;
        demolition->explosion = explosion;
    });
    Frames(5);
    // Frames alone must not break anything, and a full pool here is the baseline for the count
    // below.
    EXPECT_TRUE(building->activeSelf());
    EXPECT_EQ(pool->IdleCount(), 10u);
    explosion->Play();
    Frames(1);
    EXPECT_FALSE(building->activeSelf());
    // 10 pieces less the 4 that were taken.
    EXPECT_EQ(pool->IdleCount(), 6u);
    building->SetActive(true);  // standing again, it does not break on the same explosion
    Frames(3);
    EXPECT_TRUE(building->activeSelf());
    // A second break would have taken four more and left 2.
    EXPECT_EQ(pool->IdleCount(), 6u);
}

}  // namespace
