// The shipped crowd dancer dances as one compound body and is a ragdoll of its limb bodies
// once knocked over: side by side with the per-limb prefab (the same file without its
// CompoundBody), both on the same spot and touched by the same hand in the same step, every
// body must move the same way through the knock-over.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/content_project.h"
#include "engine/content/scene_loader.h"
#include "engine/core/random.h"
#include "engine/physics/compound_body.h"
#include "engine/physics/layer_names.h"
#include "game/crowd/crowd_fixture.h"
#include "support/content_copy.h"
#include "support/test_paths.h"
#include "support/vector_expectations.h"

namespace crowd_test {
namespace {

// Relative to a content folder, so the same path names the shipped prefab and its edited copy.
constexpr const char* kDancerPrefab = "prefabs/crowd_dancer.json";

// Puts two versions of the crowd dancer on one spot: the shipped prefab with its CompoundBody and
// a copy without it. SetUp writes the copy, loads both and lets them dance; the test then touches
// them with a shared hand and compares their bodies index by index.
class CrowdDancerRagdollTest : public CrowdTest {
protected:
    void SetUp() override {
        auto shipped =
            engine::content::LoadContentProject(std::string(testing_support::SourceDir()) + "/content");
        // The shipped content stays untouched; the edited prefab goes into a copy under the
        // system's temporary folder.
        const auto perLimbDir = std::filesystem::temp_directory_path() / "orbdance_per_limb_dancer";
        testing_support::ContentCopyWith(perLimbDir, kDancerPrefab, [](nlohmann::json& prefab) {
            // The component list is rebuilt without the CompoundBody entry, so the other
            // components keep their order and settings.
            nlohmann::json kept = nlohmann::json::array();
            for (const auto& c : prefab["root"]["components"])
                if (c["type"] != "CompoundBody") kept.push_back(c);
            prefab["root"]["components"] = kept;
        });
        auto perLimb = engine::content::LoadContentProject(perLimbDir);
        engine::LayerNames::Assign(shipped.settings.layerNames);
        // A fixed seed keeps the engine's random draws the same from run to run.
        engine::Random::InitState(7);
        LoadScene([&](engine::Scene&) {
            // The main dancer stands at z = 20, far from the dancers at (2, 0, 1), so the hand is
            // what touches them.
            MakeStriker("FatGuy", {0, 0, 20});
            compound_ = engine::content::SceneLoader(*shipped.files).LoadPrefab(kDancerPrefab);
            perLimb_ = engine::content::SceneLoader(*perLimb.files).LoadPrefab(kDancerPrefab);
            for (auto* d : {&compound_, &perLimb_}) (*d)->transform().SetPosition({2, 0, 1});
            // The hand is a kinematic sphere on the limb layer, like a striker's limb but without
            // a striker, parked at z = 30 until the test moves it.
            hand_ = engine::GameObject::Create("Hand");
            hand_->SetLayer(kLimbLayer);
            hand_->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
            hand_->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
            hand_->transform().SetPosition({0, 0, 30});
        });
        Frames(10, kStep);  // well into the dance
    }
    // Both prefabs have the same hierarchy, so equal indices in the two lists mean the same limb.
    static std::vector<Ref<engine::Rigidbody>> Bodies(engine::GameObject& dancer) {
        return dancer.GetComponentsInChildren<engine::Rigidbody>();
    }

    Ref<engine::GameObject> compound_, perLimb_, hand_;
};

TEST_F(CrowdDancerRagdollTest, DancingItIsOneKinematicCompoundAndKnockedOverItMovesAsThePerLimbPrefab) {
    auto merge = compound_->GetComponent<engine::CompoundBody>();
    ASSERT_TRUE(merge);
    EXPECT_TRUE(merge->merged());
    EXPECT_FALSE(perLimb_->GetComponent<engine::CompoundBody>());
    const auto compoundBodies = Bodies(*compound_), perLimbBodies = Bodies(*perLimb_);
    // These sizes are asserted because the loops below index both lists together.
    ASSERT_EQ(compoundBodies.size(), 7u);
    ASSERT_EQ(perLimbBodies.size(), 7u);
    EXPECT_TRUE(compoundBodies[0]->isKinematic() && compoundBodies[0]->inWorld());
    // While merged, the first body alone is in the physics world and the other six are out of it.
    for (std::size_t i = 1; i < compoundBodies.size(); ++i) EXPECT_FALSE(compoundBodies[i]->inWorld());

    // Both dancers' left hands are in the same place: one touch knocks both over at once.
    const engine::Transform& leftHand =
        *compound_->transform().Find("Body/Rig/LeftArmUpper/LeftArmMiddle/LeftArmEnd");
    // Copied before the touch, because the limb itself moves once the dancer is knocked over.
    const Vector3 limbAt = leftHand.position();
    MoveTo(hand_->transform(), limbAt);
    // One step of contact is enough to split the compound, and both animators stop in that same
    // step.
    EXPECT_FALSE(merge->merged());
    for (auto* d : {&compound_, &perLimb_})
        EXPECT_FALSE((*d)->transform().GetChild(1).gameObject().GetComponent<engine::Animator>()->enabled());
    // The push gives the first body a momentum of three times the touched limb's world position: a
    // limb at (2, 1, 1) would give (6, 3, 3). Comparing velocity times mass keeps the check
    // independent of the body's mass.
    testing_support::ExpectNear(compoundBodies[0]->velocity() * compoundBodies[0]->mass(), 3.f * limbAt,
                                0.05f);

    // Half a second of falling at 0.02 s per frame, compared after each step so that the trace
    // names the first frame and limb that drift apart.
    for (int frame = 0; frame < 25; ++frame) {
        Frames(1, kStep);
        for (std::size_t i = 0; i < compoundBodies.size(); ++i) {
            const engine::Rigidbody& a = *compoundBodies[i];
            const engine::Rigidbody& b = *perLimbBodies[i];
            SCOPED_TRACE("frame " + std::to_string(frame) + ", " + a.gameObject().name);
            EXPECT_EQ(a.isKinematic(), b.isKinematic());
            // After the split the limbs that had been out of the world must be back in it and stay
            // there.
            EXPECT_TRUE(a.inWorld());
            testing_support::ExpectNear(a.transform().position(), b.transform().position(), 1e-4f);
            testing_support::ExpectNear(a.velocity(), b.velocity(), 1e-3f);
        }
    }
    Seconds(0.6, kStep);
    // About 1.1 s after the touch both dancers have been destroyed, which empties these
    // references.
    EXPECT_FALSE(compound_);
    EXPECT_FALSE(perLimb_);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace crowd_test
