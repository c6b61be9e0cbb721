/*
 * Builds a limb purely from JSON scene text held in memory and checks that LimbIK solves it, then
 * that an instantiated copy solves too. The text goes through the content loader inside a
 * build-list entry, the test looks the objects up by name, and each Frames call lets the solver
 * act on the pose and target it finds. The settings are read back before the first solve, so a
 * field lost in loading shows up apart from a solving fault.
 */
#include <gtest/gtest.h>

#include "engine/content/memory_content_files.h"
#include "engine/content/scene_loader.h"
#include "engine/ik/ik_content_types.h"
#include "engine/ik/limb_ik.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

class IkContentTest : public testing_support::EngineTest {};

TEST_F(IkContentTest, ALimbFromContentSolvesAndSoDoesACopyOfIt) {
    // Comes before the load, since the scene names its component only by the string LimbIK.
    RegisterIkContentTypes();
    content::MemoryContentFiles files;
    files.Set("scenes/limb.json", R"({"format": "orbdance-scene", "version": 1, "objects": [
      {"name": "Orb", "transform": {"position": [1.2, 0.6, 0]}},
      {"name": "Elbow", "transform": {"position": [0, 0, -3]}},
      {"name": "Body", "components": [{"type": "LimbIK", "fields": {
          "upper": {"ref": "Body/Upper"}, "middle": {"ref": "Body/Upper/Middle"},
          "end": {"ref": "Body/Upper/Middle/End"}, "target": {"ref": "Orb"}, "pole": {"ref": "Elbow"},
          "poleDirection": [1, 0, 0], "weight": 1, "allowStretch": true, "maxStretch": 1.25,
          "boneAxis": [1, 0, 0], "boneAxisFromRestPose": true}}],
       "children": [{"name": "Upper", "children": [{"name": "Middle", "transform": {"position": [1, 0, 0]},
                     "children": [{"name": "End", "transform": {"position": [1, 0, 0]}}]}]}]}]})");
    // The builder holds files by reference and runs inside LoadSceneNow, so files has to live
    // until that call is done.
    engine_.SetBuildList(
        {{"limb", [&](Scene&) { content::SceneLoader(files).LoadScene("scenes/limb.json"); }}});
    engine_.LoadSceneNow(0);
    auto body = GameObject::Find("Body");
    ASSERT_TRUE(body);
    auto ik = body->GetComponent<LimbIK>();
    ASSERT_TRUE(ik);
    EXPECT_TRUE(ik->allowStretch);
    EXPECT_FLOAT_EQ(ik->maxStretch, 1.25f);
    EXPECT_EQ(ik->poleDirection, Vector3(1, 0, 0));
    EXPECT_TRUE(ik->boneAxisFromRestPose);

    Frames(1);
    // A copy made from a solved limb, then the orb moved: both limbs follow it.
    auto copy = Instantiate(*body);
    // The orb is now 1.27 from the root, within the reach of 2 that two bones of 1 give, so
    // stretching plays no part.
    GameObject::Find("Orb")->transform().SetPosition({0.4f, 1.1f, 0.5f});
    Frames(1);
    const Vector3 orb = GameObject::Find("Orb")->transform().position();
    for (auto* b : {body.get(), copy.get()}) {
        auto end = b->transform().Find("Upper/Middle/End");
        ASSERT_NE(end, nullptr);
        EXPECT_LT(glm::distance(end->position(), orb), 1e-3f);
        // Bent towards the pole behind the body.
        EXPECT_LT(b->transform().Find("Upper/Middle")->position().z, -0.3f);
    }
    // The copy drives its own bones, not the original's.
    EXPECT_EQ(copy->GetComponent<LimbIK>()->upper.get(), copy->transform().Find("Upper"));
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

}  // namespace
