/*
 * Exercises components that hold a child's pose against its parent, hide renderers, and start a
 * tween over. Each test builds its objects inside LoadScene, runs frames so the components can
 * act, then reads poses, flags or the captured log. The pose tests share MakeChild, which creates
 * parent_ and a child beneath it, and MoveParent, which displaces that parent; MakeChild has to
 * run first. Expected rotations are composed from the two constant quaternions rather than typed
 * in by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween_animation.h"
#include "runtime/components/constrained_transform.h"
#include "runtime/components/disable_renderers_on_start.h"
#include "runtime/components/fixed_transform.h"
#include "runtime/components/restart_animations.h"
#include "support/engine_fixture.h"
#include "support/vector_expectations.h"

using namespace Vantrel::Runtime::Components;
using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;
using testing_support::ExpectNear;

namespace {

// Equal rotations up to sign.
void ExpectSameRotationUpToSign(const Quaternion& a, const Quaternion& b) {
    // A quaternion and its negation describe the same rotation, and the dot product of two unit
    // quaternions is the cosine of half the angle between them. An absolute value of 1 therefore
    // means equal; the tolerance lets through a difference of about 1.6 degrees.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.f, 1e-4f);
}

class TransformHelpersTest : public testing_support::EngineTest {
protected:
    // A parent at (1, 0, 0) with a child at world (1, 0, 2), turned 30 degrees about y.
    template <typename Helper>
    Ref<Helper> MakeChild(bool position, bool rotation) {
        parent_ = GameObject::Create("Parent");
        parent_->transform().SetPosition({1, 0, 0});
        auto child = GameObject::Create("Child", &parent_->transform());
        // The parent is still unturned and unscaled here, so the child's offset from it is (0, 0,
        // 2) in local and world axes alike.
        child->transform().SetPosition({1, 0, 2});
        child->transform().SetRotation(childRotation_);
        // The flags are set before creation, as content would.
        child->SetActive(false);
        auto helper = child->AddComponent<Helper>();
        helper->constrainPosition = position;
        helper->constrainRotation = rotation;
        child->SetActive(true);
        return helper;
    }
    // Moves, turns a quarter about y and stretches the parent, then runs a frame.
    void MoveParent() {
        // Moving, turning and scaling together exposes a helper that handles just one of them: an
        // ordinary child would have its offset doubled and turned to (4, 0, 0) and end at (9, 1,
        // 0).
        parent_->transform().SetPosition({5, 1, 0});
        parent_->transform().SetRotation(quarterTurn_);
        parent_->transform().SetLocalScale({2, 2, 2});
        Frames(1);
    }

    Ref<GameObject> parent_;
    const Quaternion childRotation_ = engine::QuaternionFromEuler({0, 30, 0});
    const Quaternion quarterTurn_ = engine::QuaternionFromEuler({0, 90, 0});
};

TEST_F(TransformHelpersTest, ConstrainedTransformFollowsTheParentsMovesButNotItsTurns) {
    Ref<ConstrainedTransform> both, positionOnly;
    LoadScene([&](engine::Scene&) { both = MakeChild<ConstrainedTransform>(true, true); });
    MoveParent();
    // The offset (0, 0, 2) stays in world axes: not turned, not doubled.
    ExpectNear(both->transform().position(), {5, 1, 2});
    ExpectSameRotationUpToSign(both->transform().rotation(), childRotation_);

    // MakeChild replaces parent_ as well, so the next MoveParent acts on the new scene's parent.
    LoadScene([&](engine::Scene&) { positionOnly = MakeChild<ConstrainedTransform>(true, false); });
    MoveParent();
    ExpectNear(positionOnly->transform().position(), {5, 1, 2});
    // With rotation left free the child inherits the parent's turn: 90 degrees on top of its own
    // 30 makes 120 about y.
    ExpectSameRotationUpToSign(positionOnly->transform().rotation(), quarterTurn_ * childRotation_);
}

TEST_F(TransformHelpersTest, ConstrainedTransformWithoutAParentLogsAnErrorAndDoesNotCrash) {
    LoadScene([&](engine::Scene&) {
        auto lone = GameObject::Create("Lone");
        lone->AddComponent<ConstrainedTransform>();
    });
    // Several frames run so that an error repeated on each of them would push the count above one.
    Frames(3);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "needs a parent"), 1);
}

TEST_F(TransformHelpersTest, FixedTransformKeepsItsCreationPoseAndReadsItsFlagsAtEachEnabling) {
    Ref<FixedTransform> fixed;
    LoadScene([&](engine::Scene&) { fixed = MakeChild<FixedTransform>(true, true); });
    MoveParent();
    ExpectNear(fixed->transform().position(), {1, 0, 2});
    ExpectSameRotationUpToSign(fixed->transform().rotation(), childRotation_);

    // Position only: the child keeps its place but turns with the parent.
    fixed->SetEnabled(false);
    // The flag is changed while the component is disabled, because the new value takes effect at
    // the next enabling.
    fixed->constrainRotation = false;
    fixed->SetEnabled(true);
    parent_->transform().SetRotation(engine::IdentityRotation());
    Frames(1);
    ExpectNear(fixed->transform().position(), {1, 0, 2});
    // Held at 30 degrees under a parent turned 90, the child has a local rotation of -60. Once the
    // parent is back at identity and rotation is free, that -60 becomes its world rotation.
    ExpectSameRotationUpToSign(fixed->transform().rotation(), glm::inverse(quarterTurn_) * childRotation_);

    // Nothing constrained: the earlier enablings no longer pin the child.
    fixed->SetEnabled(false);
    fixed->constrainPosition = false;
    fixed->SetEnabled(true);
    parent_->transform().SetPosition({20, 0, 0});
    Frames(1);
    // The parent goes from x = 5 to x = 20, so a free child moves the same 15 units, from 1 to 16.
    // A child still pinned would stay at 1.
    EXPECT_GT(fixed->transform().position().x, 10.f);
}

TEST_F(TransformHelpersTest, DisableRenderersOnStartHidesOnlyRenderersActiveAtCreation) {
    Ref<engine::MeshRenderer> own, activeChild, inactiveChild;
    LoadScene([&](engine::Scene&) {
        auto root = GameObject::Create("Root");
        own = root->AddComponent<engine::MeshRenderer>();
        activeChild = GameObject::Create("Shown", &root->transform())->AddComponent<engine::MeshRenderer>();
        auto hidden = GameObject::Create("Hidden", &root->transform());
        inactiveChild = hidden->AddComponent<engine::MeshRenderer>();
        hidden->SetActive(false);
        // Added last, when the hierarchy already has its final shape and the hidden child is
        // already inactive.
        root->AddComponent<DisableRenderersOnStart>();
    });
    Frames(1);
    EXPECT_FALSE(own->enabled());
    EXPECT_FALSE(activeChild->enabled());
    // The renderer components are switched off while their objects stay active, so other
    // components on them go on running.
    EXPECT_TRUE(own->gameObject().activeInHierarchy());
    EXPECT_TRUE(activeChild->gameObject().activeInHierarchy());
    // Showing the object later proves that its renderer's own enabled flag was never cleared, and
    // the extra frame that nothing clears it afterwards.
    inactiveChild->gameObject().SetActive(true);
    Frames(1);
    EXPECT_TRUE(inactiveChild->isActiveAndEnabled());
}

TEST_F(TransformHelpersTest, RestartAnimationsStartsTheTweenOverOnEveryEnabling) {
    Ref<GameObject> mover;
    LoadScene([&](engine::Scene&) {
        mover = GameObject::Create("Mover");
        auto animation = mover->AddComponent<engine::TweenAnimation>();
        animation->endValueV3 = {10, 0, 0};
        animation->duration = 1;
        animation->ease = engine::Ease::Linear;
        mover->AddComponent<RestartAnimations>();
    });
    Seconds(0.5);
    const float halfWay = mover->transform().localPosition().x;
    // Linear ease over one second puts x at about 5 after half a second; the wide band leaves room
    // for the frame in which the tween starts.
    ASSERT_GT(halfWay, 3.f);
    ASSERT_LT(halfWay, 7.f);

    // Mid-run and after completion alike, the next enabling starts from the beginning.
    for (double before : {0.0, 2.0}) {
        Seconds(before);
        mover->SetActive(false);
        mover->SetActive(true);
        Frames(1);
        // At 10 units per second, 0.5 is 0.05 seconds of travel, enough for one frame but far
        // below the position before the restart.
        EXPECT_LT(mover->transform().localPosition().x, 0.5f) << "after " << before << " s more";
        Seconds(0.5);
        EXPECT_NEAR(mover->transform().localPosition().x, halfWay, 0.5f) << "after " << before << " s more";
    }
}

TEST_F(TransformHelpersTest, RestartAnimationsWithoutAnAnimationLogsOneError) {
    LoadScene([&](engine::Scene&) { GameObject::Create("Bare")->AddComponent<RestartAnimations>(); });
    Frames(5);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "TweenAnimation"), 1);
}

}  // namespace
