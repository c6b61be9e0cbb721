/*
 * Drives an Animator through simulated frames and checks its state machine, its clock, its error
 * reporting and the motion it adds to a transform. Most tests share one small controller with
 * three states and two triggers, put on an object before the test body starts. A trigger is only a
 * request: it takes effect in a later frame, when the current state has a transition for it, so
 * the tests set it, run frames and then read the state. Controllers are shared objects, while the
 * current state and its time belong to each animator.
 */
#include "engine/render/animator.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/render/animator_controllers.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

// Idle (2 s, loops) → Jump on "Jump"; Jump (0.5 s) returns to Idle when it ends; any state
// → Fall on "Fall".
std::shared_ptr<AnimatorController> DancerController() {
    // States and triggers are added before the transitions that name them, as AddTransition throws
    // on unknown names. Idle comes first and is the state a new animator starts in. An empty
    // source name means any state.
    auto c = std::make_shared<AnimatorController>("Dancer");
    c->AddState("Idle", 2.f);
    c->AddState("Jump", 0.5f, false);
    c->AddState("Fall", 1.f);
    c->AddTrigger("Jump");
    c->AddTrigger("Fall");
    c->AddTransition("Idle", "Jump", "Jump");
    c->AddExitTransition("Jump", "Idle");
    c->AddTransition("", "Fall", "Fall");
    return c;
}

class AnimatorTest : public testing_support::EngineTest {
protected:
    // Member initialisers run after the EngineTest base is built, so the engine is there when the
    // object is created.
    Ref<Animator> animator_ = GameObject::Create("Alice")->AddComponent<Animator>(DancerController());
    // Layer 0 is the one layer an animator has here; asking for layer 1 throws, as a test below
    // checks.
    std::string State() const { return animator_->GetCurrentAnimatorStateInfo(0).name; }
    float Normalized() const { return animator_->GetCurrentAnimatorStateInfo(0).normalizedTime; }
};

TEST_F(AnimatorTest, StateLengthAndNormalizedTimeAdvanceWithScaledTime) {
    auto info = animator_->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.name, "Idle");
    EXPECT_EQ(info.length, 2.f);
    EXPECT_TRUE(info.loop);
    EXPECT_EQ(info.normalizedTime, 0);

    Seconds(1);
    EXPECT_NEAR(Normalized(), 0.5f, 1e-4f);
    Seconds(2);
    EXPECT_NEAR(Normalized(), 1.5f, 1e-4f) << "looping states keep counting passes";

    Time::SetTimeScale(0);
    Seconds(1);
    EXPECT_NEAR(Normalized(), 1.5f, 1e-4f);
    // Without this the clock would stay stopped and the speed check below would see no progress.
    Time::SetTimeScale(1);

    animator_->speed = 2;
    Seconds(1);
    EXPECT_NEAR(Normalized(), 2.5f, 1e-4f);

    animator_->SetEnabled(false);
    Seconds(1);
    EXPECT_NEAR(Normalized(), 2.5f, 1e-4f) << "a disabled animator does not advance";
}

TEST_F(AnimatorTest, TriggersMoveBetweenStatesAndExitTimeReturns) {
    Seconds(0.5);
    animator_->SetTrigger("Jump");
    // The trigger is acted on during the frame. That frame adds no time to the new state, which is
    // why the check below can ask for exactly 0.
    Frames(1);
    EXPECT_EQ(State(), "Jump");
    EXPECT_EQ(Normalized(), 0) << "the new state starts from its beginning";
    EXPECT_FALSE(animator_->IsTriggerSet("Jump")) << "consumed by the transition";

    // Jump lasts 0.5 s: after 0.4 s it is still playing, and 0.12 s more passes its end, so the
    // exit transition leads back to Idle with no trigger.
    Seconds(0.4);
    EXPECT_EQ(State(), "Jump");
    Seconds(0.12);
    EXPECT_EQ(State(), "Idle");

    animator_->SetTrigger("Fall");
    Frames(1);
    EXPECT_EQ(State(), "Fall") << "any-state transition";
}

TEST_F(AnimatorTest, UnusedTriggersWaitUntilResetOrConsumed) {
    animator_->Play("Fall");
    animator_->SetTrigger("Jump");
    Frames(5);
    EXPECT_EQ(State(), "Fall") << "no Jump transition from Fall";
    EXPECT_TRUE(animator_->IsTriggerSet("Jump"));

    // Once reset, the trigger must not fire even though Idle, unlike Fall, has a transition for
    // it.
    animator_->ResetTrigger("Jump");
    animator_->Play("Idle");
    Frames(1);
    EXPECT_EQ(State(), "Idle");

    animator_->SetTrigger("Jump");
    // Play comes straight after SetTrigger, with no frame between, because a frame in Idle would
    // use the trigger up. Play changes the state but leaves triggers set, so Jump fires after the
    // return to Idle.
    animator_->Play("Fall");
    Frames(1);
    animator_->Play("Idle");
    Frames(1);
    EXPECT_EQ(State(), "Jump") << "a trigger left set fires once a transition can use it";
}

TEST_F(AnimatorTest, ParametersListTheTriggers) {
    std::vector<std::string> names;
    for (auto& p : animator_->parameters()) {
        EXPECT_EQ(p.type, AnimatorControllerParameterType::Trigger);
        names.push_back(p.name);
    }
    // The order is that of the AddTrigger calls.
    EXPECT_EQ(names, (std::vector<std::string>{"Jump", "Fall"}));
}

TEST_F(AnimatorTest, MistakesAreClearErrors) {
    EXPECT_THROW(animator_->SetTrigger("Wave"), std::invalid_argument);
    EXPECT_THROW(animator_->ResetTrigger("Wave"), std::invalid_argument);
    EXPECT_THROW(animator_->GetCurrentAnimatorStateInfo(1), std::out_of_range);
    EXPECT_THROW(animator_->Play("Nowhere"), std::invalid_argument);

    // An animator without a controller has no state to report, so asking for one throws, but its
    // parameter list is just empty.
    auto bare = GameObject::Create("Bare")->AddComponent<Animator>();
    EXPECT_THROW(bare->GetCurrentAnimatorStateInfo(0), std::logic_error);
    EXPECT_TRUE(bare->parameters().empty());
    Frames(1);  // no controller: nothing to advance, nothing logged
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);

    AnimatorController c("Broken");
    c.AddState("A", 1);
    EXPECT_THROW(c.AddState("A", 1), std::invalid_argument);
    // A zero length is refused; normalized time divides by the length.
    EXPECT_THROW(c.AddState("B", 0), std::invalid_argument);
    // Neither a state B, refused just above, nor a trigger Go exists yet. After Go is added, the
    // next check fails on the missing target state alone.
    EXPECT_THROW(c.AddTransition("A", "B", "Go"), std::invalid_argument);
    c.AddTrigger("Go");
    EXPECT_THROW(c.AddTransition("A", "Missing", "Go"), std::invalid_argument);
    // A controller with no states gives the animator nothing to start in.
    EXPECT_THROW(bare->SetController(std::make_shared<AnimatorController>("Empty")), std::invalid_argument);
}

TEST_F(AnimatorTest, DanceMotionAddsToThePoseOtherCodeSets) {
    auto c = std::make_shared<AnimatorController>("Bob");
    // The 0.5 and the 10 come back below as the highest y and the widest roll in degrees.
    c->AddState("Dance", 1.f, true, {0.5f, 10.f, 0.f, 1.f});
    auto dancer = GameObject::Create("Dancer");
    auto anim = dancer->AddComponent<Animator>(c);
    Transform& t = dancer->transform();

    float lowest = 1e9f, highest = -1e9f, widestRoll = 0;
    for (int frame = 0; frame < 60; ++frame) {
        // Other code moves the dancer sideways every frame; the bob must not undo it.
        t.SetLocalPosition(t.localPosition() + Vector3(0.1f, 0, 0));
        // The position read above still holds the last frame's bob. The animator has to take its
        // own offset out before adding the next one, or y would climb frame after frame instead of
        // staying between 0 and 0.5.
        Frames(1);
        lowest = std::min(lowest, t.localPosition().y);
        highest = std::max(highest, t.localPosition().y);
        widestRoll = std::max(widestRoll, std::abs(glm::degrees(glm::roll(t.localRotation()))));
    }
    EXPECT_NEAR(lowest, 0, 0.02f);
    EXPECT_NEAR(highest, 0.5f, 0.02f);
    EXPECT_NEAR(widestRoll, 10, 0.3f);
    // 60 frames of 0.1 add up to 6, so no sideways step was lost.
    EXPECT_NEAR(t.localPosition().x, 6, 1e-4f);

    anim->motionAmplitude = 0;
    Frames(1);
    EXPECT_NEAR(t.localPosition().y, 0, 1e-5f) << "with no motion the object is back at its own pose";
    EXPECT_NEAR(glm::angle(t.localRotation()), 0, 1e-3f);
}

TEST_F(AnimatorTest, CopiesStartAtTheDefaultStateAndShareTheController) {
    // The source is moved away from its default state first, so a copy that inherited the current
    // state would be noticed.
    Seconds(0.3);
    animator_->SetTrigger("Fall");
    Frames(1);
    auto copy = Instantiate(animator_->gameObject())->GetComponent<Animator>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetCurrentAnimatorStateInfo(0).name, "Idle");
    EXPECT_EQ(copy->controller(), animator_->controller()) << "controllers are shared";
}

TEST_F(AnimatorTest, BuiltInControllersAreInEveryLaterContextAndAddedOnlyOnce) {
    // The built-in list outlives a single test and refuses a name it already has. The static makes
    // this run once per process, so repeating the test in the same process does not throw here.
    static const bool added = [] {
        auto c = DancerController();
        c->name = "BuiltInDancer";
        AnimatorControllerLibrary::AddBuiltIn(c);
        return true;
    }();
    (void)added;
    // A separate object with the same name, which shows that the clash is judged by name and not
    // by pointer.
    auto again = DancerController();
    again->name = "BuiltInDancer";
    EXPECT_THROW(AnimatorControllerLibrary::AddBuiltIn(again), std::invalid_argument);
    EXPECT_THROW(AnimatorControllerLibrary::AddBuiltIn(nullptr), std::invalid_argument);

    // Built after the controller was registered, since built-ins reach the contexts created later.
    engine::Engine fresh;
    auto dancer =
        GameObject::Create("Crowd")->AddComponent<Animator>(AnimatorControllers::Get("BuiltInDancer"));
    EXPECT_EQ(dancer->GetCurrentAnimatorStateInfo(0).name, "Idle");
    EXPECT_THROW(AnimatorControllers::Add(again), std::invalid_argument)
        << "a context's names include built-ins";
}

}  // namespace
