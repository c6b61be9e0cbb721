/*
 * Loads the dancer prefab from the project's content folder and checks that the end of each limb
 * sits on its orb, both at rest and after the orb has moved. SetUp prepares the types and layer
 * names, loads the prefab and runs one frame, so a test starts with a rig that has already settled
 * once.
 */
#include <gtest/gtest.h>

#include "engine/content/content_project.h"
#include "engine/content/scene_loader.h"
#include "engine/physics/layer_names.h"
#include "game/dance/draggable_target.h"
#include "game/game_content_types.h"
#include "support/engine_fixture.h"
#include "support/test_paths.h"

using namespace engine;

namespace {

class DancerRigTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // Registration and layer names come before the prefab is loaded, so that both are in place
        // while its objects are built.
        RegisterGameContentTypes();
        auto project = content::LoadContentProject(std::string(testing_support::SourceDir()) + "/content");
        LayerNames::Assign(project.settings.layerNames);
        files_ = project.files;
        LoadScene([this](Scene&) { content::SceneLoader(*files_).LoadPrefab("prefabs/dancer.json"); });
        Frames(1);
    }
    std::shared_ptr<content::ContentFiles> files_;
};

TEST_F(DancerRigTest, EachLimbEndFollowsItsOrbWhileWithinReach) {
    struct Limb {
        const char* orb;
        const char* end;
        // Added to the orb's resting position and kept small enough for the limb to reach.
        Vector3 offset;
    };
    const Limb limbs[] = {
        {"LeftHandOrb", "Rig/LeftArmUpper/LeftArmMiddle/LeftArmEnd", {-0.4f, 0.7f, 0}},
        {"RightHandOrb", "Rig/RightArmUpper/RightArmMiddle/RightArmEnd", {0.3f, 0.9f, 0}},
        {"LeftFootOrb", "Rig/LeftLegUpper/LeftLegMiddle/LeftLegEnd", {0.2f, 0.3f, 0}},
        {"RightFootOrb", "Rig/RightLegUpper/RightLegMiddle/RightLegEnd", {-0.3f, 0.25f, 0}},
        {"SpineOrb (1)", "Rig/Spine/Chest/Neck", {0.35f, -0.2f, 0}},
    };
    auto dancer = GameObject::Find("FatGuy");
    ASSERT_TRUE(dancer);
    for (const Limb& limb : limbs) {
        Ref<Transform> orb = dancer->transform().Find(std::string("Orbs/") + limb.orb);
        Ref<Transform> end = dancer->transform().Find(limb.end);
        ASSERT_TRUE(orb && end) << limb.orb;
        EXPECT_LT(glm::length(end->position() - orb->position()), 1e-3f) << limb.orb << " at rest";
        // The orbs are not put back, so the rest check of a later limb also shows that moving the
        // earlier ones did not disturb it.
        orb->SetPosition(orb->position() + limb.offset);
        Frames(1);
        EXPECT_LT(glm::length(end->position() - orb->position()), 1e-2f) << limb.orb << " moved";
        // The orb must refer to the very transform that was measured, not to another one in the
        // same place.
        EXPECT_TRUE(orb->gameObject().GetComponent<DraggableTarget>()->_initialLimbTransform.TryGet() == end);
    }
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

}  // namespace
