#include "engine/physics/compound_body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/raycast_hit.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::Quaternion;

constexpr float kRadius = 0.25f;
constexpr int kCrowdLayer = 9;

// A figure as a crowd has it: a free root without a collider over two kinematic bones with a
// sphere each, one sphere off its bone's origin, so that the bone's rotation moves it.
class CompoundBodyTest : public PhysicsTest {
protected:
    void SetUp() override {
        Physics::SetGravity({0, 0, 0});
        root_ = &Object("Root", {0, 0, 0});
        rootBody_ = root_->AddComponent<engine::Rigidbody>().get();
        for (int i = 0; i < 2; ++i) {
            engine::GameObject& bone = Object("Bone" + std::to_string(i), {2.f * static_cast<float>(i), 1, 0},
                                              kCrowdLayer, &root_->transform());
            auto sphere = bone.AddComponent<engine::SphereCollider>();
            sphere->SetRadius(kRadius);
            if (i == 1) sphere->SetCenter({0.5f, 0, 0});
            Body(*sphere, true);
            bones_.push_back(sphere.get());
        }
        compound_ = root_->AddComponent<engine::CompoundBody>().get();
    }

    // Where a ray straight down finds the top of each bone's sphere now, against where the bone
    // puts it and how large its (uniform) scale makes it.
    void ExpectSpheresOnTheBones() {
        for (engine::SphereCollider* bone : bones_) {
            const Vector3 centre = bone->transform().TransformPoint(bone->center());
            engine::RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(engine::Ray({centre.x, 10, centre.z}, {0, -1, 0}), hit));
            EXPECT_EQ(hit.collider.get(), bone) << bone->gameObject().name;
            EXPECT_NEAR(hit.point.y, centre.y + kRadius * bone->transform().lossyScale().x, 1e-4f)
                << bone->gameObject().name;
        }
    }

    engine::GameObject* root_ = nullptr;
    engine::Rigidbody* rootBody_ = nullptr;
    std::vector<engine::SphereCollider*> bones_;
    engine::CompoundBody* compound_ = nullptr;
};

TEST_F(CompoundBodyTest, MergedTheFigureIsOneKinematicBodyWhoseSpheresFollowTheBonesEveryStep) {
    Step();
    EXPECT_TRUE(compound_->merged());
    EXPECT_EQ(world().bodyCount(), 1u);
    EXPECT_EQ(world().colliderCount(), 2u);
    EXPECT_TRUE(rootBody_->isKinematic());
    for (engine::SphereCollider* bone : bones_) {
        auto body = bone->GetComponent<engine::Rigidbody>();
        EXPECT_TRUE(body->merged());
        EXPECT_FALSE(body->inWorld());
        EXPECT_EQ(bone->attachedRigidbody(), body);  // its settings are kept for the split
    }
    // The root walks and turns, the bones bob and twist on their own: a dance.
    for (int s = 0; s < 12; ++s) {
        const float t = static_cast<float>(s);
        root_->transform().SetPosition({0.3f * t, 0, 0.1f * t});
        root_->transform().SetRotation(glm::angleAxis(0.2f * t, Vector3(0, 1, 0)));
        bones_[0]->transform().SetLocalPosition({0, 1 + 0.1f * std::sin(t), 0});
        bones_[1]->transform().SetLocalRotation(glm::angleAxis(0.4f * t, Vector3(0, 0, 1)));
        Step();
        ExpectSpheresOnTheBones();
    }
}

// Merged, the sync re-places the spheres from the root's listing alone: what else can change a
// sphere (a scale here or above, a centre, a new joint above a bone) must still reach it.
TEST_F(CompoundBodyTest, MergedASpheresScaleCentreOrNewJointStillReachItsShape) {
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"bone scaled",
         [this] {
             bones_[1]->transform().SetLocalScale({2, 2, 2});
         }},
        {"root scaled",
         [this] {
             root_->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
         }},
        {"centre moved",
         [this] {
             bones_[1]->SetCenter({0, 0.5f, 0.5f});
         }},
        {"bone moved alone",
         [this] {
             bones_[0]->transform().SetLocalPosition({0, 2, 1});
         }},
        {"new joint above a bone",
         [this] {
             engine::GameObject& joint = Object("Joint", {0, 0.5f, 0}, 0, &root_->transform());
             joint.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
             bones_[0]->transform().SetParent(&joint.transform(), false);
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        Step();
        root_->transform().SetPosition({0.2f, 0, 0.1f});
        Step();
        change();
        Step();
        EXPECT_EQ(world().bodyCount(), 1u);
        ExpectSpheresOnTheBones();
        root_->transform().SetPosition({0, 0, 0});
        Step();
        ExpectSpheresOnTheBones();
    }
}

TEST_F(CompoundBodyTest, AContactWithAChildSphereReachesTheBonesObjectAsItWouldWithItsOwnBody) {
    Record(*bones_[1]);
    engine::SphereCollider& hand = Ball("Hand", {0, 5, 0}, 0.2f, 4);
    Body(hand, true);
    Step();
    hand.transform().SetPosition(bones_[1]->transform().TransformPoint(bones_[1]->center()));
    Step();
    EXPECT_EQ(events_, (std::vector<std::string>{"Bone1: contact enter Hand"}));
}

TEST_F(CompoundBodyTest, SplitGivesEveryBoneItsBodyBackAndTheRootItsOwnSetting) {
    Step();
    root_->transform().SetPosition({1, 0, 0});
    Step();
    compound_->Split();
    EXPECT_FALSE(compound_->merged());
    EXPECT_FALSE(rootBody_->isKinematic());
    // As a knock-over does it: the free root flung, the kinematic bones carried along.
    rootBody_->AddForce({2, 0, 0}, engine::ForceMode::Impulse);
    Step();
    EXPECT_EQ(world().bodyCount(), 3u);
    for (engine::SphereCollider* bone : bones_)
        EXPECT_TRUE(bone->GetComponent<engine::Rigidbody>()->inWorld());
    Step(4);
    EXPECT_NEAR(root_->transform().position().x, 1 + 2 * 5 * kStep, 1e-4f);
    ExpectSpheresOnTheBones();
    compound_->Split();  // once split, a second split changes nothing
    EXPECT_EQ(world().bodyCount(), 3u);
    compound_->Merge();
    Step();
    EXPECT_EQ(world().bodyCount(), 1u);
    EXPECT_TRUE(rootBody_->isKinematic());
    ExpectSpheresOnTheBones();
}

TEST_F(CompoundBodyTest, WithoutABodyOfItsOwnItMergesNothingAndSaysSo) {
    engine::GameObject& loose = Object("Loose", {0, 0, 5});
    auto part = Object("Part", {0, 0, 5}, 0, &loose.transform()).AddComponent<engine::Rigidbody>();
    auto compound = loose.AddComponent<engine::CompoundBody>();
    EXPECT_FALSE(compound->merged());
    EXPECT_FALSE(part->merged());
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1);
}

}  // namespace
}  // namespace physics_test
