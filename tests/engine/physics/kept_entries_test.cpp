// The world keeps a collider's entry while it is switched off, and hands entries of gone
// colliders to new ones: whatever changed meanwhile must be what the world sees.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/content/memory_content_files.h"
#include "engine/content/scene_loader.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_content_types.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::Ray;
using engine::RaycastHit;

// Every test here measures along one ray, so where a collider stands, how deep it is, its layer
// and its trigger flag all show up in a single distance.
class KeptEntryTest : public PhysicsTest {
protected:
    // Starts at the origin along +z, so a box on the axis is hit at its centre's z minus half its
    // depth: 5 - 0.5 = 4.5 for a unit box at z 5.
    const Ray forward{Vector3(0, 0, 0), Vector3(0, 0, 1)};

    // The distance to the nearest hit along `forward` of colliders on `layer`, ignoring
    // triggers; -1 for none.
    float SolidDistance(int layer = 0) {
        RaycastHit hit;
        // The mask holds one layer's bit, so a collider the world still files under its old layer
        // is missed here, and one it sees as a trigger reads as -1.
        if (!Physics::Raycast(forward, hit, Physics::kInfinity, 1 << layer, QueryTriggerInteraction::Ignore))
            return -1;
        return hit.distance;
    }
};

TEST_F(KeptEntryTest, ACollidersChangesWhileSwitchedOffHoldWhenItComesBack) {
    struct Case {
        const char* what;
        std::function<void(engine::BoxCollider&)> changeWhileOff;
        // The layer the box is on after the change; both casts that follow look there.
        int layer;
        float distance;
    };
    const Case cases[] = {
        {"nothing", [](engine::BoxCollider&) {}, 0, 4.5f},
        {"moved",
         [](engine::BoxCollider& b) {
             b.transform().SetPosition({0, 0, 8});
         },
         0, 7.5f},
        {"resized",
         [](engine::BoxCollider& b) {
             // Half the new depth is 1.5, so the front face comes forward to 5 - 1.5 = 3.5.
             b.SetSize({1, 1, 3});
         },
         0, 3.5f},
        {"made a trigger", [](engine::BoxCollider& b) { b.isTrigger = true; }, 0, -1},
        {"put on another layer", [](engine::BoxCollider& b) { b.gameObject().SetLayer(3); }, 3, 4.5f},
        {"given a body", [](engine::BoxCollider& b) { Body(b, true); }, 0, 4.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::BoxCollider& box = Box("box", {0, 0, 5});
        // Shows the box was in the world first, so the -1 below comes from switching it off.
        ASSERT_FLOAT_EQ(SolidDistance(), 4.5f);
        box.SetEnabled(false);
        c.changeWhileOff(box);
        Step();
        EXPECT_FLOAT_EQ(SolidDistance(c.layer), -1);
        box.SetEnabled(true);
        // No step runs between switching on and this cast, so the query itself must already see
        // the change.
        EXPECT_FLOAT_EQ(SolidDistance(c.layer), c.distance);
        if (c.layer != 0) {
            EXPECT_FLOAT_EQ(SolidDistance(0), -1);
        }
        // The next case puts its box at z 5 too; this one left behind would answer that case's
        // rays.
        engine::Destroy(box.gameObject());
        Frames(1);
    }
}

TEST_F(KeptEntryTest, ANewColliderTakesNothingFromAGoneOnesEntry) {
    // A trigger on layer 3, switched off and destroyed while off, then a plain box: the box
    // is solid, on its own layer, where it stands.
    engine::BoxCollider& old = Box("old", {0, 0, 2}, {1, 1, 1}, 3);
    old.isTrigger = true;
    Step();
    old.SetEnabled(false);
    engine::Destroy(old.gameObject());
    Frames(1);
    // Differs from the old box in all that could linger: a stale position would give 1.5 instead
    // of 5.5, a stale layer or trigger flag -1.
    engine::BoxCollider& fresh = Box("fresh", {0, 0, 6});
    EXPECT_FLOAT_EQ(SolidDistance(0), 5.5f);
    EXPECT_FLOAT_EQ(SolidDistance(3), -1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    EXPECT_EQ(hit.collider.TryGet(), &fresh);
}

TEST_F(KeptEntryTest, AColliderLoadedSwitchedOffJoinsWhenSwitchedOn) {
    engine::RegisterPhysicsContentTypes();
    engine::content::MemoryContentFiles files;
    // Two ways of being off: a disabled component and an inactive object. The sphere's front at 3
    // - 0.5 = 2.5 lies before the box's at 4.5, so the distance tells which of them has joined.
    files.Set("scenes/s.json", R"({"format": "orbdance-scene", "version": 1, "objects": [
      {"name": "Off", "transform": {"position": [0, 0, 5]},
       "components": [{"type": "BoxCollider", "enabled": false, "fields": {"size": [1, 1, 1]}}]},
      {"name": "Asleep", "active": false, "transform": {"position": [0, 0, 3]},
       "components": [{"type": "SphereCollider", "fields": {"radius": 0.5}}]}]})");
    engine_.SetBuildList(
        {{"s", [&](engine::Scene&) { engine::content::SceneLoader(files).LoadScene("scenes/s.json"); }}});
    engine_.LoadSceneNow(0);
    EXPECT_FLOAT_EQ(SolidDistance(), -1);
    engine::GameObject::Find("Off")->GetComponent<engine::BoxCollider>()->SetEnabled(true);
    EXPECT_FLOAT_EQ(SolidDistance(), 4.5f);
    engine::Ref<engine::GameObject> asleep;
    for (auto& root : engine_.activeScene().GetRootGameObjects())
        if (root->name == "Asleep") asleep = root;
    ASSERT_TRUE(asleep);
    asleep->SetActive(true);
    EXPECT_FLOAT_EQ(SolidDistance(), 2.5f);
    // With the sphere gone the ray must reach the box behind it again, its entry untouched by the
    // removal.
    engine::Destroy(*asleep);
    Frames(1);
    EXPECT_FLOAT_EQ(SolidDistance(), 4.5f);
}

}  // namespace
}  // namespace physics_test
