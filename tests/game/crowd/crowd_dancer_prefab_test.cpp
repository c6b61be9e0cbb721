// The crowd dancer prefab as the crowd code expects it: loaded from the game's content, next
// to a main dancer's limb and striker built in code.
#include <gtest/gtest.h>

#include "engine/content/content_project.h"
#include "engine/content/scene_loader.h"
#include "engine/physics/layer_names.h"
#include "game/crowd/crowd_fixture.h"
#include "support/test_paths.h"
#include "support/vector_expectations.h"

namespace crowd_test {
namespace {

// Holds a striker, the loaded prefab and a limb of the main dancer, set far apart so that each
// test decides what touches what.
class CrowdDancerPrefabTest : public CrowdTest {
protected:
    void SetUp() override {
        auto project =
            engine::content::LoadContentProject(std::string(testing_support::SourceDir()) + "/content");
        engine::LayerNames::Assign(project.settings.layerNames);
        auto files = project.files;
        LoadScene([this, files](engine::Scene&) {
            striker_ = MakeStriker("FatGuy", {0, 0, 20});
            alice_ = engine::content::SceneLoader(*files).LoadPrefab("prefabs/crowd_dancer.json");
            // Away from the origin, so the limb's world position, which sets the fling, differs
            // from its place within the dancer.
            alice_->transform().SetPosition({2, 0, 1});
            hand_ = engine::GameObject::Create("Hand");
            hand_->SetLayer(kLimbLayer);
            hand_->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
            // Kinematic, so the hand goes where MoveTo puts it and is not pushed by contacts.
            hand_->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
            hand_->transform().SetPosition({0, 0, 30});
        });
        Frames(1, kStep);
        // Taken by index, so these tests depend on the order of the prefab's children.
        body_ = alice_->transform().GetChild(1).gameObject();
    }
    // The path must exist in the prefab, because the result is dereferenced at once.
    engine::Transform& Part(const std::string& path) { return *alice_->transform().Find("Body/Rig/" + path); }

    Ref<AliceStriker> striker_;
    Ref<engine::GameObject> alice_, hand_, body_;
};

TEST_F(CrowdDancerPrefabTest, ItsSecondChildDancesAndGroupsEveryRendererAndItsHipsShowHearts) {
    auto animator = body_->GetComponent<engine::Animator>();
    ASSERT_TRUE(animator);
    EXPECT_EQ(animator->controller()->name, "CrowdDancer");
    auto renderers = body_->GetComponent<RenderersAggregator>();
    ASSERT_TRUE(renderers);
    EXPECT_EQ(renderers->simpleRenderersList.size(),
              body_->GetComponentsInChildren<engine::Renderer>().size());

    auto hearts = Part("Hips/AssCollider").gameObject().GetComponent<AssCollisionObservable>();
    ASSERT_TRUE(hearts);
    EXPECT_EQ(hearts->aliceStriker, striker_);
    // The hips share the crowd layer with the limbs, so the layer alone does not tell hearts from
    // a knock-over.
    EXPECT_EQ(hearts->gameObject().layer(), kCrowdLayer);
    // The main dancer's hand on the crowd dancer's hips: hearts, and no knock-over.
    MoveTo(hand_->transform(), Part("Hips/AssCollider").position());
    EXPECT_TRUE(hearts->heartParticleSystem->isPlaying());
    EXPECT_TRUE(animator->enabled());
    // Raised by hand: the broken heart answers the striker's event, with no contact needed.
    striker_->OnBadHit.Raise();
    EXPECT_TRUE(hearts->brokenHeartParticleSystem->isPlaying());
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(CrowdDancerPrefabTest, AHandOnALimbKnocksTheDancerOverFlingsItAndRemovesIt) {
    engine::Transform& leftHand = Part("LeftArmUpper/LeftArmMiddle/LeftArmEnd");
    EXPECT_EQ(leftHand.gameObject().layer(), kCrowdLayer);
    // Copied before the touch, since the limb need not stay there once the dancer is flung.
    const Vector3 limbAt = leftHand.position();
    MoveTo(hand_->transform(), limbAt);
    EXPECT_FALSE(body_->GetComponent<engine::Animator>()->enabled());
    // The root's free body takes 3 × the touched limb's position as it was at the touch.
    auto root = alice_->GetComponent<engine::Rigidbody>();
    ASSERT_TRUE(root);
    // Velocity times mass is the momentum, so the check does not depend on the prefab's mass; a
    // limb at (2, 1, 1) would give (6, 3, 3).
    testing_support::ExpectNear(root->velocity() * root->mass(), 3.f * limbAt, 0.05f);
    Seconds(0.6, kStep);
    EXPECT_FALSE(alice_);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(CrowdDancerPrefabTest, TheMainDancersStrikerOnAnyOfItsCollidersIsABadHitThatStopsTheDance) {
    int badHits = 0;
    striker_->OnBadHit.Add([&] { ++badHits; });
    MoveTo(striker_->transform(), Part("Spine/Chest/Neck").position());
    // At least one, as the striker may reach several of the dancer's colliders here, each starting
    // a contact of its own.
    EXPECT_GE(badHits, 1);
    EXPECT_FALSE(body_->GetComponent<engine::Animator>()->enabled());
}

}  // namespace
}  // namespace crowd_test
