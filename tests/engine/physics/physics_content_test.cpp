/*
 * Loads physics components from scene JSON and checks that the field values reach the colliders,
 * the body and a mask field, and that a malformed mask is reported with its place in the document.
 * Scenes are kept in memory under a single path. One test loads its scene through the engine and
 * casts a ray at the result, while the other only gathers errors through Check. Types have to be
 * registered before a scene that names them is read, which the fixture's constructor sees to.
 */
#include <gtest/gtest.h>

#include "engine/content/component_schema.h"
#include "engine/content/memory_content_files.h"
#include "engine/content/scene_loader.h"
#include "engine/physics/layer_mask_codec.h"
#include "engine/physics/physics_content_types.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

// A game-side component with a mask field, as the drag orbs have.
struct MaskHolder final : engine::Component {
    engine::LayerMask background;
};

class PhysicsContentTest : public PhysicsTest {
protected:
    PhysicsContentTest() {
        engine::RegisterPhysicsContentTypes();
        // The constructor runs for each test, but a static initialiser runs once per process, so
        // this type name is registered a single time.
        static const bool registered = [] {
            engine::content::Register<MaskHolder>("PhysicsTestMaskHolder")
                .Field("background", &MaskHolder::background);
            return true;
        }();
        (void)registered;
    }

    // Wraps one object's JSON in a minimal scene, replaces the stored file with it and returns the
    // result of checking it, so each call reports on its own object alone.
    engine::content::LoadOutcome Check(const std::string& objectJson) {
        files_.Set("scenes/s.json",
                   R"({"format": "orbdance-scene", "version": 1, "objects": [)" + objectJson + "]}");
        return engine::content::SceneLoader(files_).CheckScene("scenes/s.json");
    }

    engine::content::MemoryContentFiles files_;
};

TEST_F(PhysicsContentTest, CollidersBodiesAndMasksComeFromContent) {
    files_.Set("scenes/s.json", R"({"format": "orbdance-scene", "version": 1, "objects": [
      {"name": "Dancer", "layer": 9, "transform": {"position": [0, 0, 5]}, "components": [
        {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.5, "direction": 2,
                                               "center": [0, 1, 0], "isTrigger": true}},
        {"type": "SphereCollider", "enabled": false, "fields": {"radius": 2}},
        {"type": "Rigidbody", "fields": {"mass": 4, "drag": 0.5, "angularDrag": 0.1,
                                         "useGravity": false, "isKinematic": true}},
        {"type": "PhysicsTestMaskHolder", "fields": {"background": ["Default", "LookAtableLayer", 4]}}]},
      {"name": "Wall", "components": [{"type": "BoxCollider", "fields": {"size": [2, 3, 4]}},
                                      {"type": "PhysicsTestMaskHolder", "fields": {"background": 512}}]}]})");
    engine_.SetBuildList(
        {{"s", [&](engine::Scene&) { engine::content::SceneLoader(files_).LoadScene("scenes/s.json"); }}});
    engine_.LoadSceneNow(0);
    auto dancer = engine::GameObject::Find("Dancer");
    ASSERT_TRUE(dancer);
    auto capsule = dancer->GetComponent<engine::CapsuleCollider>();
    EXPECT_FLOAT_EQ(capsule->radius(), 0.3f);
    EXPECT_FLOAT_EQ(capsule->height(), 1.5f);
    EXPECT_EQ(capsule->direction(), 2);
    EXPECT_EQ(capsule->center(), Vector3(0, 1, 0));
    EXPECT_TRUE(capsule->isTrigger);
    // The sphere is written as disabled: the component exists on the object but has no part in the
    // physics world.
    EXPECT_FALSE(dancer->GetComponent<engine::SphereCollider>()->inWorld());
    auto body = dancer->GetComponent<engine::Rigidbody>();
    EXPECT_FLOAT_EQ(body->mass(), 4);
    EXPECT_FLOAT_EQ(body->drag(), 0.5f);
    EXPECT_FLOAT_EQ(body->angularDrag(), 0.1f);
    EXPECT_FALSE(body->useGravity);
    EXPECT_TRUE(body->isKinematic());
    // Inside a list, names and numbers both mean layers: bits 0, 9 and 4 give 1 + 512 + 16 = 529.
    // A number on its own, like the wall's 512, is the mask itself.
    EXPECT_EQ(dancer->GetComponent<MaskHolder>()->background.value, 1 | 16 | 512);
    auto wall = engine::GameObject::Find("Wall");
    EXPECT_EQ(wall->GetComponent<engine::BoxCollider>()->size(), Vector3(2, 3, 4));
    EXPECT_EQ(wall->GetComponent<MaskHolder>()->background.value, 512);

    // The loaded dancer is in the world where content put it.
    engine::RaycastHit hit;
    // The ray runs along z at the height of the capsule's centre, and mask 512 selects layer 9,
    // the dancer's. The capsule is a trigger, so the hit also shows that this cast reports
    // triggers.
    ASSERT_TRUE(engine::Physics::Raycast(engine::Ray({0, 1, 0}, {0, 0, 1}), hit, 20, 512));
    EXPECT_EQ(hit.collider.TryGet(), capsule.TryGet());
    // Direction 2 lays the capsule along z, so half its height, 1.5 / 2 = 0.75, reaches towards
    // the ray's origin from z = 5.
    EXPECT_NEAR(hit.distance, 5 - 0.75f, 1e-3f);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(PhysicsContentTest, BadMasksAreAuthoringMistakes) {
    // In turn: an unknown name, a layer one past the last, a name outside a list, 2^32, which is
    // too big for 32 bits, and a list entry of the wrong type.
    for (const char* mask : {R"(["Nope"])", "[32]", R"("Default")", "4294967296", "[true]"}) {
        SCOPED_TRACE(mask);
        const auto outcome =
            Check(std::string(R"({"name": "A", "components": [{"type": "PhysicsTestMaskHolder",
            "fields": {"background": )") +
                  mask + "}}]}");
        ASSERT_EQ(outcome.errors.size(), 1u);
        EXPECT_NE(outcome.errors[0].jsonPath.find("/fields/background"), std::string::npos);
    }
    // As a signed number, -1 has all 32 bits set, so it is a valid mask that holds each layer.
    EXPECT_TRUE(Check(R"({"name": "A", "components": [{"type": "PhysicsTestMaskHolder",
        "fields": {"background": -1}}]})")
                    .errors.empty());
}

}  // namespace
}  // namespace physics_test
