/*
 * Tests three components that move objects in the finale: Forwarder, LittleForwarder and
 * BarFreezer. A Forwarder drifts with its sublevel and, once the view raises
 * OnAllSublevelOrbsReleased, waits and slides to the dancer's z. A LittleForwarder makes a single
 * slide to a fixed point, and a BarFreezer attaches itself to limb colliders that touch it. Each
 * test builds its own scene and needs at least one frame before it raises events or moves objects,
 * so that the components have started.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/dance/sub_level_view.h"
#include "game/finale/bar_freezer.h"
#include "game/finale/forwarder.h"
#include "game/finale/little_forwarder.h"
#include "support/engine_fixture.h"
#include "support/vector_expectations.h"

using namespace engine;

namespace {

class ForwardMotionTest : public testing_support::EngineTest {
protected:
    // The dancer at z = 0 and one sublevel at z = -20 with its view and a Forwarder.
    void BuildSublevel(bool forwarderEnabled, float speed, float delay, float duration = 1.f) {
        // Each call loads a fresh scene and overwrites view_ and forwarder_, which lets a test
        // loop over several settings.
        LoadScene([&](Scene&) {
            // No reference is kept. It stays at the origin, which makes z = 0 the end of the
            // slide.
            GameObject::Create("FatGuy");
            auto root = GameObject::Create("SubLevel");
            root->transform().SetPosition({0, 0, -20});
            view_ = root->AddComponent<SubLevelView>();
            view_->shadowFatGuy = GameObject::Create("ShadowFatGuy", &root->transform());
            forwarder_ = root->AddComponent<Forwarder>();
            forwarder_->forwardSpeed = speed;
            forwarder_->preFastForwardDelay = delay;
            forwarder_->fastForwardDuration = duration;
            forwarder_->SetEnabled(forwarderEnabled);
        });
    }
    // Reads through the forwarder, so it cannot be used once that component is destroyed.
    float Z() const { return forwarder_->transform().position().z; }

    Ref<SubLevelView> view_;
    Ref<Forwarder> forwarder_;
};

TEST_F(ForwardMotionTest, AnEnabledForwarderDriftsAlongItsOwnForwardAxisInScaledTime) {
    BuildSublevel(true, 2.f, 0.f);
    forwarder_->transform().SetEulerAngles({0, 90, 0});  // forward is +X
    Time::SetTimeScale(2.f);
    // 2 units per second at time scale 2 for one real second gives 4 units along x, while z stays
    // at -20.
    Seconds(1.0, 1.0 / 50);
    testing_support::ExpectNear(forwarder_->transform().position(), {4, 0, -20}, 1e-3f);
}

TEST_F(ForwardMotionTest, ADisabledForwarderNeitherDriftsNorListens) {
    BuildSublevel(false, 5.f, 0.f);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(Z(), -20.f);
    // No handler at all shows that the disabled component did not subscribe, rather than
    // subscribing and ignoring the event.
    EXPECT_EQ(view_->OnAllSublevelOrbsReleased.handlerCount(), 0u);
    view_->OnAllSublevelOrbsReleased.Raise();
    // Longer than the zero delay plus the one-second slide, so a slide started by mistake would
    // show.
    Seconds(2.0);
    EXPECT_FLOAT_EQ(Z(), -20.f);
}

// The delay is floor(seconds × 1000) ms; a tween made in a frame first moves in the next.
TEST_F(ForwardMotionTest, TheSlideWaitsTheFlooredDelayThenReachesTheDancersZ) {
    // 0.0625 s is 62.5 ms and floors to 62, while 0.25 s is exactly 250. Zero speed rules out
    // drift, and zero duration ends the slide on its first move.
    for (auto [delay, ms] : {std::pair{0.25f, 250}, std::pair{0.0625f, 62}}) {
        BuildSublevel(true, 0.f, delay, 0.f);
        // Lets the forwarder start and subscribe before the event is raised.
        Frames(1, 0.001);
        view_->OnAllSublevelOrbsReleased.Raise();
        // With frames of 1 ms the wait runs out on the last of these, which only creates the
        // tween; the single frame after the check moves it.
        Frames(ms, 0.001);
        EXPECT_FLOAT_EQ(Z(), -20.f) << delay;
        Frames(1, 0.001);
        EXPECT_FLOAT_EQ(Z(), 0.f) << delay;
    }
}

TEST_F(ForwardMotionTest, AForwarderDestroyedWhileItWaitsEndsQuietly) {
    BuildSublevel(true, 0.f, 0.5f);
    Frames(1);
    view_->OnAllSublevelOrbsReleased.Raise();
    // Half of the 0.5 s wait, so the component is destroyed while its delay is still pending.
    Seconds(0.25);
    Destroy(*forwarder_);
    Seconds(2.0);
    // Read from the view, because the forwarder is gone. Still at -20 after more than the wait and
    // the slide together means that no slide began.
    EXPECT_FLOAT_EQ(view_->transform().position().z, -20.f);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
    EXPECT_EQ(view_->OnAllSublevelOrbsReleased.handlerCount(), 0u);
}

TEST_F(ForwardMotionTest, ALittleForwarderSlidesOnceToWhereTheDancerStoodAtStart) {
    Ref<LittleForwarder> little;
    Ref<GameObject> dancer;
    LoadScene([&](Scene&) {
        dancer = GameObject::Create("FatGuy");
        dancer->transform().SetPosition({2, 0, 0});
        auto mover = GameObject::Create("Mover");
        mover->transform().SetPosition({0, 0, -10});
        little = mover->AddComponent<LittleForwarder>();
        little->fatGuy = dancer->transform();
        little->duration = 2.f;
    });
    // The target is taken during this first frame, so moving the dancer afterwards must not change
    // it.
    Frames(1, 0.01);
    dancer->transform().SetPosition({0, 0, 30});
    // Half of the two seconds: midway between (0, 0, -10) and (2, 0, 0) is (1, 0, -5).
    Seconds(1.0, 0.01);
    testing_support::ExpectNear(little->transform().position(), {1, 0, -5}, 0.02f);  // linear
    // Runs well past the end of the slide, to show that the mover stays at its target.
    Seconds(3.0, 0.01);
    testing_support::ExpectNear(little->transform().position(), {2, 0, 0}, 1e-4f);
}

TEST_F(ForwardMotionTest, ABarFreezerLeavesItsParentAndSticksToTheOriginOfLimbCollidersOnly) {
    Ref<BarFreezer> bar;
    Ref<Transform> other, limb, secondLimb;
    LoadScene([&](Scene&) {
        auto holder = GameObject::Create("Holder");
        holder->transform().SetPosition({5, 0, 0});
        auto barObject = GameObject::Create("Bar", &holder->transform());
        barObject->transform().SetLocalPosition({1, 0, 0});
        auto trigger = barObject->AddComponent<BoxCollider>();
        trigger->isTrigger = true;
        bar = barObject->AddComponent<BarFreezer>();
        int n = 0;
        // Layer 4 is the one the bar sticks to; the ball on layer 3 checks that other layers are
        // ignored.
        for (auto [out, layer] : {std::pair{&other, 3}, std::pair{&limb, 4}, std::pair{&secondLimb, 4}}) {
            auto ball = GameObject::Create("Ball" + std::to_string(layer));
            ball->SetLayer(layer);
            // Parks the balls at x = -20, -25 and -30, far from the bar and from each other, so
            // nothing touches before the test wants it.
            ball->transform().SetPosition({-20.f - 5.f * static_cast<float>(n++), 0, 0});
            ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
            // Kinematic bodies stay where the test puts them instead of falling or being pushed.
            ball->AddComponent<Rigidbody>()->SetIsKinematic(true);
            *out = ball->transform();
        }
    });
    Frames(3);
    EXPECT_EQ(bar->transform().parent(), nullptr);
    // 5 from the holder plus 1 local: the bar keeps its world position when it leaves its parent.
    testing_support::ExpectNear(bar->transform().position(), {6, 0, 0});
    // Places the ball slightly off the bar's centre, so a later match of positions proves that the
    // bar moved onto the ball. The three frames give physics time to report the contact.
    auto touch = [&](Transform& ball) {
        ball.SetPosition(bar->transform().position() + Vector3(0.2f, 0.1f, 0));
        Frames(3);
    };
    touch(*other);
    EXPECT_EQ(bar->transform().parent(), nullptr);
    touch(*limb);
    EXPECT_EQ(bar->transform().parent(), limb.get());
    testing_support::ExpectNear(bar->transform().position(), limb->position());
    // A bar that already sticks to one limb moves on to the next limb that touches it.
    touch(*secondLimb);
    EXPECT_EQ(bar->transform().parent(), secondLimb.get());
    EXPECT_EQ(bar->transform().localPosition(), Vector3(0));
}

}  // namespace
