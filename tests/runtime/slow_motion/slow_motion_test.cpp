/*
 * Publishes slow-motion messages in a small scene, steps frames of a chosen length and checks the
 * global time scale and physics step that result. The service under test turns a message into a
 * number of equal per-frame steps, so the expected values follow from the transition time divided
 * by the frame time. A scene has to be built and one frame run before anything is published,
 * because that division uses the latest frame's time. The later tests let a trigger zone publish
 * instead, by moving bodies in and out of it.
 */
#include "runtime/slow_motion/slow_motion.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/rx/frame_streams.h"
#include "runtime/slow_motion/message/slow_motion_bool_message.h"
#include "runtime/slow_motion/message/slow_motion_float_message.h"
#include "runtime/slow_motion/message/slow_motion_message.h"
#include "runtime/slow_motion/slow_motion_in_zone.h"
#include "support/engine_fixture.h"

using SlowMotionService = Vantrel::Runtime::SlowMotion::SlowMotion;
using Vantrel::Runtime::SlowMotion::SlowMotionInZone;
using namespace Vantrel::Runtime::SlowMotion::Message;
using engine::GameObject;
using engine::Ref;
using engine::Time;

namespace {

class SlowMotionTest : public testing_support::EngineTest {
protected:
    // At 0.02 s a frame, transitions of 1, 0.5 and 0.2 s take 50, 25 and 10 steps, the counts the
    // tests below rely on.
    static constexpr float kFrame = 0.02f;

    // A scene with the service; one frame has run, so the frame time is known.
    void Build(std::function<void(engine::Scene&)> more = {}) {
        LoadScene([&](engine::Scene& scene) {
            slowMotion_ = GameObject::Create("SlowMotion")->AddComponent<SlowMotionService>();
            // Runs after slowMotion_ is set, so the callback may already change the service's
            // defaults.
            if (more) more(scene);
        });
        Frames(1, kFrame);
    }
    // Frames run until the time scale reaches `target` (at most `limit`).
    int FramesUntil(float target, int limit = 500) {
        // Runs at least one frame before looking, so a scale already at the target gives 1, not 0.
        // The exact comparison works because the last step lands on the target itself; -1 means
        // the limit ran out.
        for (int n = 1; n <= limit; ++n) {
            Frames(1, kFrame);
            if (Time::timeScale() == target) return n;
        }
        return -1;
    }

    Ref<SlowMotionService> slowMotion_;
};

TEST_F(SlowMotionTest, StartsAtNormalSpeedAndStepsEvenlyOverWholeFramesWithThePhysicsStepInProportion) {
    Time::SetTimeScale(0.5f);  // left over from an earlier scene
    Build();
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);

    SlowMotionMessage::Publish(0.1f, 1.f);
    EXPECT_EQ(Time::timeScale(), 1.f);  // the first step is the next frame's
    Frames(1, kFrame);
    // The way from 1 to 0.1 is cut into 1 / 0.02 = 50 steps of 0.9 / 50 = 0.018, so the first one
    // gives 0.982.
    EXPECT_NEAR(Time::timeScale(), 0.982f, 1e-6);
    EXPECT_NEAR(Time::fixedDeltaTime(), 0.982f * 0.02f, 1e-7);
    Frames(48, kFrame);
    EXPECT_NEAR(Time::timeScale(), 1.f - 49 * 0.018f, 1e-5);
    Frames(1, kFrame);
    // Compared exactly, unlike the steps before: the fiftieth step must give the target itself,
    // not a sum of fifty roundings.
    EXPECT_EQ(Time::timeScale(), 0.1f);
    EXPECT_NEAR(Time::fixedDeltaTime(), 0.002f, 1e-9);
    Frames(5, kFrame);
    EXPECT_EQ(Time::timeScale(), 0.1f);
}

TEST_F(SlowMotionTest, TheStepCountIsTheTransitionOverThisFramesRealTimeTruncated) {
    Build();
    // This frame lasts about 0.016767 s, and 1 / 0.016767 is about 59.6, which truncates to 59
    // steps. Rounding to nearest would give 60.
    Frames(1, 1.0 / 60.0 + 1e-4);
    SlowMotionMessage::Publish(0.5f, 1.f);
    int frames = 0;
    while (Time::timeScale() != 0.5f && frames < 100) {
        Frames(1, kFrame);  // later frame times do not change the count
        ++frames;
    }
    EXPECT_EQ(frames, 59);
}

TEST_F(SlowMotionTest, EachMessageReachesItsTargetOverItsTransitionTime) {
    struct Case {
        std::string name;
        std::function<void()> publish;
        float target;
        int frames;
    };
    const Case cases[] = {
        {"bool true: default slow value and time", [] { SlowMotionBoolMessage::Publish(true); }, 0.25f, 25},
        {"float: own value, default time", [] { SlowMotionFloatMessage::Publish(0.6f); }, 0.6f, 25},
        {"full: own value and time", [] { SlowMotionMessage::Publish(0.3f, 0.2f); }, 0.3f, 10},
    };
    Build();
    // Set after the service has started, so the test also shows that the defaults are read when a
    // message arrives.
    slowMotion_->defaultTargetTimeScale = 0.25f;
    slowMotion_->defaultTransitionTime = 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.publish();
        EXPECT_EQ(FramesUntil(c.target), c.frames);
        EXPECT_NEAR(Time::fixedDeltaTime(), c.target * 0.02f, 1e-7);
        // Going back to normal speed uses the default 0.5 s, hence 25 frames whatever the case's
        // own time was. It also brings the scale back to 1, where the next case has to start.
        SlowMotionBoolMessage::Publish(false);
        EXPECT_EQ(FramesUntil(1.f), 25);
    }
}

TEST_F(SlowMotionTest, ATransitionShorterThanAFrameSetsTheTargetInsideTheDelivery) {
    Build();
    // Zero and 0.019 s both truncate to no steps at a 0.02 s frame, and a negative time is treated
    // the same way. No frame runs between publishing and checking, so the change can only have
    // happened during the call.
    for (float time : {0.f, 0.019f, -1.f}) {
        SlowMotionMessage::Publish(0.4f, time);
        EXPECT_EQ(Time::timeScale(), 0.4f) << time;
        SlowMotionMessage::Publish(1.f, 0.f);
    }
}

TEST_F(SlowMotionTest, TargetsOutsideZeroToOneEndAtTheBoundAndAZeroScaleKeepsAUsablePhysicsStep) {
    Build();
    SlowMotionMessage::Publish(0.5f, 0.f);
    // The step is worked out from the unclamped target: (2 - 0.5) / 10 = 0.15, giving 0.65, 0.8,
    // 0.95 and then the bound.
    SlowMotionMessage::Publish(2.f, 0.2f);
    EXPECT_EQ(FramesUntil(1.f), 4);  // +0.15 a frame: the fourth step would pass 1
    // Outlasts the six steps left of the ten, which must not push the scale past 1.
    Frames(10, kFrame);
    EXPECT_EQ(Time::timeScale(), 1.f);

    SlowMotionMessage::Publish(0.5f, 0.f);
    SlowMotionMessage::Publish(-1.f, 0.f);
    EXPECT_EQ(Time::timeScale(), 0.f);
    // In proportion the physics step would be 0 here; it is expected to stay positive, at 0.01.
    EXPECT_NEAR(Time::fixedDeltaTime(), 0.01f, 1e-9);
    Frames(3, kFrame);  // the game stands still without errors
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(SlowMotionTest, ANewMessageStartsFromWhereTheRunningOneLeftAndAnyOtherWriterWinsTheSameWay) {
    Build();
    SlowMotionMessage::Publish(0.f, 0.2f);  // -0.1 per frame for 10 frames
    Frames(5, kFrame);
    EXPECT_NEAR(Time::timeScale(), 0.5f, 1e-6);
    SlowMotionMessage::Publish(1.f, 0.1f);  // from 0.5: +0.1 per frame for 5 frames
    Frames(1, kFrame);
    EXPECT_NEAR(Time::timeScale(), 0.6f, 1e-6);

    // The finale writes the time scale directly: the transition goes on from that value.
    Time::SetTimeScale(0.2f);
    // The step size stays the +0.1 worked out when the message came, and is added to the 0.2 just
    // written.
    Frames(1, kFrame);
    EXPECT_NEAR(Time::timeScale(), 0.3f, 1e-6);
    // Steps three to five of five: 0.4, 0.5, then the last one sets the target, so the scale jumps
    // to 1 although the sum would give only 0.6.
    Frames(3, kFrame);
    EXPECT_EQ(Time::timeScale(), 1.f);
    Time::SetTimeScale(0.7f);
    Frames(5, kFrame);
    EXPECT_EQ(Time::timeScale(), 0.7f);  // idle: nothing overrides the last writer
}

TEST_F(SlowMotionTest, DestroyingTheServiceStopsATransitionWhereItIs) {
    Build();
    SlowMotionMessage::Publish(0.f, 0.2f);
    // Three steps of -0.1 leave the scale at 0.7, the value that has to survive both the
    // destruction and the later message.
    Frames(3, kFrame);
    engine::DestroyImmediate(slowMotion_->gameObject());
    Frames(10, kFrame);
    EXPECT_NEAR(Time::timeScale(), 0.7f, 1e-6);
    SlowMotionBoolMessage::Publish(true);
    Frames(1, kFrame);
    EXPECT_NEAR(Time::timeScale(), 0.7f, 1e-6);
}

// The transition's length is counted from the frame's real frame time whoever sends the
// message: from a frame's update, from inside a physics step (whose step the service itself
// shrinks with the scale) and from a trigger zone, which sends inside a physics step too.
// 0.5 s at 1/60 s is 29 steps (0.5 over the float frame time is just under 30), both ways.
TEST_F(SlowMotionTest, ATransitionLastsTheSameFramesFromAFrameAPhysicsStepOrATriggerZone) {
    enum class Sender { Update, PhysicsStep, Zone };
    const struct {
        const char* name;
        Sender sender;
    } cases[] = {{"a frame's update", Sender::Update},
                 {"a physics step", Sender::PhysicsStep},
                 {"a trigger zone", Sender::Zone}};
    constexpr double kSixtieth = 1.0 / 60.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<engine::Transform> player;
        // Negative means nothing to send. The sender resets it after publishing, so several
        // physics steps in one frame do not restart the transition.
        float pendingTarget = -1;  // the next message's target, sent by the sender once
        Build([&](engine::Scene&) {
            // Needed by the zone, which sets only a target scale here; the other senders pass
            // their 0.5 s themselves.
            slowMotion_->defaultTransitionTime = 0.5f;
            auto sender = GameObject::Create("Sender");
            auto send = [&pendingTarget] {
                if (pendingTarget < 0) return;
                SlowMotionMessage::Publish(pendingTarget, 0.5f);
                pendingTarget = -1;
            };
            if (c.sender == Sender::Update)
                engine::UpdateAsObservable(*sender).Subscribe(send).AddTo(*sender);
            if (c.sender == Sender::PhysicsStep)
                engine::FixedUpdateAsObservable(*sender).Subscribe(send).AddTo(*sender);
            auto zone = GameObject::Create("Zone");
            zone->AddComponent<engine::BoxCollider>()->isTrigger = true;
            auto inZone = zone->AddComponent<SlowMotionInZone>();
            inZone->targetTimeScale = 0.4f;
            auto body = GameObject::Create("Player");
            body->SetLayer(c.sender == Sender::Zone ? SlowMotionInZone::PlayerLayer : 4);
            body->transform().SetPosition({0, 0, 20});
            body->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
            body->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
            player = Ref<engine::Transform>(&body->transform());
        });
        // Replaces the 0.02 s frame time left by Build, which would otherwise give 25 steps for
        // the first message.
        Frames(2, kSixtieth);
        // Slows down first and then returns to normal, which for the zone means an entry followed
        // by an exit.
        for (float target : {0.4f, 1.f}) {
            SCOPED_TRACE(target);
            switch (c.sender) {
                case Sender::Zone:
                    player->SetPosition(target < 1 ? engine::Vector3{0, 0, 0} : engine::Vector3{0, 0, 20});
                    break;
                case Sender::Update:
                case Sender::PhysicsStep:
                    pendingTarget = target;
                    break;
            }
            int steps = 0;
            float before = Time::timeScale();
            for (int frame = 0; frame < 200 && Time::timeScale() != target; ++frame) {
                Frames(1, kSixtieth);
                // Counts only frames that changed the scale, so a frame spent waiting for the
                // message to be sent does not add to the length.
                if (Time::timeScale() != before) ++steps;
                before = Time::timeScale();
            }
            EXPECT_EQ(Time::timeScale(), target);
            EXPECT_EQ(steps, 29);
            EXPECT_NEAR(Time::fixedDeltaTime(), target * 0.02f, 1e-7);
            Frames(3, kSixtieth);
        }
        EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
    }
}

class SlowMotionInZoneTest : public SlowMotionTest {
protected:
    // The service's slow value (0.3) and the zone's own (0.5) differ, so the resulting scale tells
    // which one was used.
    void BuildZone(bool useDefaults) {
        Build([&](engine::Scene&) {
            slowMotion_->defaultTargetTimeScale = 0.3f;
            slowMotion_->defaultTransitionTime = 0.f;  // at once, to see each reaction alone
            auto zone = GameObject::Create("Zone");
            zone->AddComponent<engine::BoxCollider>()->isTrigger = true;
            zone_ = zone->AddComponent<SlowMotionInZone>();
            zone_->useDefaultSettings = useDefaults;
            zone_->targetTimeScale = 0.5f;
            player_ = MakeBody("Player", SlowMotionInZone::PlayerLayer);
            stranger_ = MakeBody("Stranger", 4);
        });
    }
    Ref<engine::Rigidbody> MakeBody(const std::string& name, int layer) {
        auto body = GameObject::Create(name);
        body->SetLayer(layer);
        body->transform().SetPosition(kAway);
        body->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
        auto rigidbody = body->AddComponent<engine::Rigidbody>();
        // Kinematic, so gravity does not carry the body away and it stays where Move puts it.
        rigidbody->SetIsKinematic(true);
        return rigidbody;
    }
    // One frame long enough for a physics step at any scale used here.
    void Move(const Ref<engine::Rigidbody>& body, bool inside) {
        body->transform().SetPosition(inside ? engine::Vector3{0, 0, 0} : kAway);
        // The physics step shrinks with the scale, so 0.1 s holds about five steps at 1, 0.5 or
        // 0.3 alike: at 0.5 it is 0.05 s of game time in steps of 0.01 s.
        Frames(1, 0.1);
    }
    void ReEnable() {
        zone_->SetEnabled(false);
        zone_->SetEnabled(true);
    }

    static constexpr engine::Vector3 kAway{0, 0, 20};
    Ref<SlowMotionInZone> zone_;
    Ref<engine::Rigidbody> player_, stranger_;
};

TEST_F(SlowMotionInZoneTest, SlowsWhileThePlayerIsInsideReactingOnlyToTheFirstEntryAndExitPerEnabling) {
    BuildZone(false);
    // The stranger stays inside for the rest of the test. Its entry must neither slow the game nor
    // use up the one reaction kept for the player.
    Move(stranger_, true);
    EXPECT_EQ(Time::timeScale(), 1.f);

    Move(player_, true);
    EXPECT_EQ(Time::timeScale(), 0.5f);  // the zone's own value
    Move(player_, false);
    EXPECT_EQ(Time::timeScale(), 1.f);

    Move(player_, true);  // not re-enabled: ignored
    EXPECT_EQ(Time::timeScale(), 1.f);
    // Leaves again so that the move after re-enabling is a new entry.
    Move(player_, false);

    ReEnable();
    Move(player_, true);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    Move(player_, false);
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(SlowMotionInZoneTest, WithDefaultSettingsTheServicesSlowValueIsUsed) {
    BuildZone(true);
    Move(player_, true);
    EXPECT_EQ(Time::timeScale(), 0.3f);
    Move(player_, false);
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(SlowMotionInZoneTest, EachEnablingArmsOnePairAndUnfiredPairsStayArmed) {
    BuildZone(false);
    ReEnable();  // two pairs armed now: both fire on the first entry, the same message twice
    Move(player_, true);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    Move(player_, false);
    EXPECT_EQ(Time::timeScale(), 1.f);
    // Both pairs were spent on the first visit, so the second pair has not been saved for this
    // one.
    Move(player_, true);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

}  // namespace
