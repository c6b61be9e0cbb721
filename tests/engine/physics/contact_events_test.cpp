/*
 * Moves bodies into, through and out of other colliders and checks which enter and exit events
 * come out, in which order and with what contact data. Recorder components append a line to the
 * shared `events_` list for each event their object hears, written as receiver, kind and other
 * side, so an object without a recorder leaves no line. Events come with a step: a test makes its
 * change, steps, compares the list and clears it before the next phase. The last test listens to
 * the same events through observable streams instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/physics_streams.h"
#include "engine/rx/disposable.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ContactEventTest : public PhysicsTest {
protected:
    // A kinematic ball that the test slides through the world.
    engine::Rigidbody& Mover(const std::string& name, const Vector3& at, int layer = 0) {
        engine::SphereCollider& ball = Ball(name, at, 0.25f, layer);
        Record(ball);
        return Body(ball, true);
    }
    // Slides the body along X by `dx` per step for `steps` steps.
    void Slide(engine::Rigidbody& body, float dx, int steps) {
        for (int i = 0; i < steps; ++i) {
            // The target is worked out from the current position, so every move needs its own
            // step. Several moves before one step would not add up.
            body.MovePosition(body.transform().position() + Vector3(dx, 0, 0));
            Step();
        }
    }
};

// The ball starts at -2 and moves 0.1 per step; it touches the zone between -0.75 and 0.75. Step
// 13 takes it to -0.7 and enters, 14 more reach 0.7, still inside, and the last 14 end at 2.1,
// outside.
TEST_F(ContactEventTest, PassingThroughATriggerEntersOnceAndExitsOnce) {
    Record(Box("zone", {0, 0, 0}, {1, 1, 1})).gameObject().GetComponent<engine::BoxCollider>()->isTrigger =
        true;
    engine::Rigidbody& ball = Mover("ball", {-2, 0, 0});
    Slide(ball, 0.1f, 12);  // centre at -0.8: just outside
    EXPECT_THAT(events_, IsEmpty());
    Slide(ball, 0.1f, 1);
    EXPECT_THAT(events_, ElementsAre("zone: trigger enter ball", "ball: trigger enter zone"));
    events_.clear();
    Slide(ball, 0.1f, 14);  // all the way through and inside for a while
    EXPECT_THAT(events_, IsEmpty());
    Slide(ball, 0.1f, 14);
    EXPECT_THAT(events_, ElementsAre("zone: trigger exit ball", "ball: trigger exit zone"));
}

TEST_F(ContactEventTest, ABallLandingOnTheFloorTouchesOnceUntilLifted) {
    // The floor is 1 thick around Y -0.5, so its top lies at 0 and contact points are expected
    // near that height.
    engine::BoxCollider& floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    Record(floor);
    engine::SphereCollider& ball = Ball("ball", {1, 2, 0});
    engine::Rigidbody& body = Body(ball);
    Recorder& ballLog = Record(ball);
    Recorder& floorLog = *floor.GetComponent<Recorder>();
    Step(150);  // falls, lands, rests for two seconds
    // The exact list also proves that the long rest adds nothing: one enter per side, however many
    // steps the contact lasts.
    ASSERT_THAT(events_, ElementsAre("floor: contact enter ball", "ball: contact enter floor"));

    // The recorder keeps the last enter it heard, so the contact can still be examined long after
    // the landing.
    const engine::Collision& hit = ballLog.lastEnter;
    EXPECT_EQ(hit.collider.TryGet(), &floor);
    EXPECT_EQ(hit.gameObject.TryGet(), &floor.gameObject());
    EXPECT_FALSE(hit.rigidbody);  // the floor is static
    ASSERT_GE(hit.contactCount(), 1);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1, 1e-3f);  // from the floor towards the ball
    EXPECT_NEAR(hit.GetContact(0).point.x, 1, 1e-2f);
    EXPECT_NEAR(hit.GetContact(0).point.y, 0, 0.1f);
    EXPECT_EQ(hit.GetContact(0).thisCollider.TryGet(), &ball);
    // The ball's underside falls 1.5 units, which gives about 5.4 per second. A value near zero
    // here would mean the speed was read after the floor had stopped the ball.
    EXPECT_LT(hit.relativeVelocity.y, -4.f);  // about sqrt(2 g 1.5) before the impact
    EXPECT_GT(hit.impulse.y, 0.f);
    // Valid indices end at the count minus one; asking for the count itself must throw.
    EXPECT_THROW(hit.GetContact(hit.contactCount()), std::out_of_range);

    // The floor sees the same contact mirrored: the other side now has a body, and both the normal
    // and the relative velocity change sign.
    const engine::Collision& seen = floorLog.lastEnter;
    EXPECT_EQ(seen.rigidbody.TryGet(), &body);
    EXPECT_NEAR(seen.GetContact(0).normal.y, -1, 1e-3f);
    EXPECT_GT(seen.relativeVelocity.y, 4.f);

    events_.clear();
    // Lifted 5 units up, the ball cannot fall back to the floor within the single step that
    // follows, so only the exits appear.
    ball.transform().SetPosition({1, 5, 0});
    Step();
    EXPECT_THAT(events_, ElementsAre("floor: contact exit ball", "ball: contact exit floor"));
}

// Pairs that start touching in the same step each get their own points, not a neighbour's.
TEST_F(ContactEventTest, PairsEnteringInOneStepEachGetTheirOwnContacts) {
    engine::BoxCollider& floor = Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    Record(floor);
    std::vector<engine::SphereCollider*> balls;
    std::vector<Recorder*> logs;
    // The same height makes the balls land in the same step, and gaps of 6 units make a mixed-up
    // contact obvious from its X alone.
    for (float x : {-6.f, 0.f, 6.f}) {
        engine::SphereCollider& ball = Ball("ball" + std::to_string(static_cast<int>(x)), {x, 2, 0});
        Body(ball);
        logs.push_back(&Record(ball));
        balls.push_back(&ball);
    }
    Step(150);
    for (std::size_t i = 0; i < balls.size(); ++i) {
        SCOPED_TRACE(i);
        const engine::Collision& hit = logs[i]->lastEnter;
        EXPECT_EQ(hit.collider.TryGet(), &floor);
        ASSERT_GE(hit.contactCount(), 1);
        // Checks every point and not just the first, since a pair could begin with its own contact
        // and run on into a neighbour's.
        for (int k = 0; k < hit.contactCount(); ++k) {
            EXPECT_EQ(hit.GetContact(k).thisCollider.TryGet(), balls[i]);
            EXPECT_NEAR(hit.GetContact(k).point.x, balls[i]->transform().position().x, 1e-2f);
        }
    }
}

// Two static colliders stay silent even when they overlap; a body on one side is enough to be
// heard, kinematic or dynamic. A trigger on either side makes the event a trigger event.
TEST_F(ContactEventTest, APairReportsWhenOneSideHasABody) {
    enum Kind { Static, StaticTrigger, Kinematic, KinematicTrigger, Dynamic };
    struct Case {
        Kind first, second;
        const char* expected;  // "trigger", "contact" or "" for nothing
    };
    const Case cases[] = {
        {Static, StaticTrigger, ""},           {Static, Static, ""},
        {StaticTrigger, Kinematic, "trigger"}, {KinematicTrigger, Static, "trigger"},
        {Static, Kinematic, "contact"},        {Kinematic, Kinematic, "contact"},
        {Static, Dynamic, "contact"},          {StaticTrigger, Dynamic, "trigger"},
    };
    // Keeps the dynamic boxes where they are put, so that only the move below brings a pair
    // together.
    engine::Physics::SetGravity({0, 0, 0});
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " with " + std::to_string(c.second));
        events_.clear();
        auto make = [&](Kind kind, const char* name, float at) -> engine::Collider& {
            engine::BoxCollider& box = Box(name, {at, 0, 0});
            box.isTrigger = kind == StaticTrigger || kind == KinematicTrigger;
            if (kind == Kinematic || kind == KinematicTrigger) Body(box, true);
            if (kind == Dynamic) Body(box);
            Record(box);
            return box;
        };
        make(c.first, "first", x);
        engine::Collider& second = make(c.second, "second", x + 3);
        Step();
        ASSERT_THAT(events_, IsEmpty());
        // The boxes are 1 wide, so centres 0.8 apart overlap by 0.2. At the first distance of 3
        // there was a gap of 2 and nothing to report.
        second.transform().SetPosition({x + 0.8f, 0, 0});
        Step();
        const std::string kind = c.expected;
        if (kind.empty())
            EXPECT_THAT(events_, IsEmpty());
        else
            EXPECT_THAT(events_,
                        ElementsAre("first: " + kind + " enter second", "second: " + kind + " enter first"));
        // The boxes of earlier cases are never removed; ten units of space keep them away from the
        // next pair.
        x += 10;
    }
}

// The step revisits only what reported a change: a setting changed on either side of a
// pair that has been still for a while shows in the very next step.
TEST_F(ContactEventTest, ASettingChangedOnAStillPairShowsAtTheNextStep) {
    // Only the mover carries a recorder, so the expected lines show its side alone.
    struct Case {
        const char* name;
        void (*change)(engine::BoxCollider& wall, engine::Rigidbody& mover);
        std::vector<std::string> expected;
    };
    // The centres are 0.6 apart and the pair touches below 0.75. Shrinking the wall to 0.1 lowers
    // that limit to 0.05 + 0.25 = 0.3, so they part without moving. Becoming a trigger ends the
    // contact before the overlap begins, hence an exit followed by an enter.
    const std::vector<Case> cases = {
        {"wall made a trigger",
         [](auto& wall, auto&) { wall.isTrigger = true; },
         {"mover: contact exit wall", "mover: trigger enter wall"}},
        {"wall shrunk away",
         [](auto& wall, auto&) {
             wall.SetSize({0.1f, 0.1f, 0.1f});
         },
         {"mover: contact exit wall"}},
        {"wall moved to an ignored layer",
         [](auto& wall, auto&) { wall.gameObject().SetLayer(3); },
         {"mover: contact exit wall"}},
        {"mover made dynamic and pushed off",
         [](auto&, auto& mover) {
             mover.SetIsKinematic(false);
             mover.useGravity = false;
             // At 50 per second the ball rises about a metre per step, clear of the wall at once.
             mover.SetVelocity({0, 50, 0});
         },
         {"mover: contact exit wall"}},
    };
    // Set once, before any pair exists. It does not affect the first contact, because walls start
    // on layer 0 and change to layer 3 only in their own case.
    world().IgnoreLayerCollision(0, 3);
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::BoxCollider& wall = Box("wall", {x, 0, 0});
        engine::Rigidbody& mover = Mover("mover", {x + 0.6f, 0, 0});
        Step(200);  // long enough for anything that may rest to rest
        ASSERT_THAT(events_, ElementsAre("mover: contact enter wall"));
        events_.clear();
        c.change(wall, mover);
        // The second step would expose an event that is reported twice, as the lists are compared
        // exactly.
        Step(2);
        EXPECT_EQ(events_, c.expected);
        engine::DestroyImmediate(wall.gameObject());
        engine::DestroyImmediate(mover.gameObject());
        // Lets any events caused by the destruction come out here, so that clearing the list keeps
        // them out of the next case.
        Step();
        events_.clear();
        x += 10;
    }
}

// The ghost travels from 9 to 11, right through the zone at 10, and the faller drops onto a floor
// on another ignored layer. Both kinds of meeting, trigger and contact, must be silent.
TEST_F(ContactEventTest, LayersSwitchedOffInTheMatrixNeitherOverlapNorTouch) {
    Record(Box("zone", {10, 0, 0})).gameObject().GetComponent<engine::BoxCollider>()->isTrigger = true;
    Record(Box("floor", {20, -0.5f, 0}, {4, 1, 4}, 5));
    engine::Physics::IgnoreLayerCollision(0, 7);
    engine::Physics::IgnoreLayerCollision(5, 7);
    engine::Rigidbody& ghost = Mover("ghost", {9, 0, 0}, 7);
    engine::SphereCollider& faller = Ball("faller", {20, 1, 0}, 0.5f, 7);
    Record(faller);
    Body(faller);
    Slide(ghost, 0.1f, 20);
    Step(30);
    EXPECT_THAT(events_, IsEmpty());
    // On a solid floor the ball would have come to rest with its centre near 0.5.
    EXPECT_LT(faller.transform().position().y, -1.f);  // through the floor

    // Switching the pair back on while they overlap makes them meet at the next step.
    ghost.transform().SetPosition({10, 0, 0});
    // The final `false` lifts the ban again. The ghost was put at the zone's centre first, so the
    // pair already overlaps when it becomes allowed.
    engine::Physics::IgnoreLayerCollision(0, 7, false);
    Step();
    EXPECT_THAT(events_, ElementsAre("zone: trigger enter ghost", "ghost: trigger enter zone"));
}

TEST_F(ContactEventTest, LeavingTheWorldEndsContactsInProgress) {
    engine::BoxCollider& zone = Box("zone", {0, 0, 0}, {2, 2, 2});
    zone.isTrigger = true;
    Record(zone);
    struct Case {
        const char* name;
        void (*leave)(engine::Collider&);
        // Null where there is no way back; the loop then leaves the collider alone.
        void (*back)(engine::Collider&);
        std::vector<std::string> onLeave;  // the ball's own components hear it if they are active
    };
    // The three ways of leaving differ in who still hears of it. A disabled collider's object is
    // active and gets its exit, a deactivated one gets none, and after a destruction even the zone
    // hears nothing.
    const Case cases[] = {
        {"disabled",
         [](engine::Collider& c) { c.SetEnabled(false); },
         [](engine::Collider& c) { c.SetEnabled(true); },
         {"zone: trigger exit disabled", "disabled: trigger exit zone"}},
        {"deactivated",
         [](engine::Collider& c) { c.gameObject().SetActive(false); },
         [](engine::Collider& c) { c.gameObject().SetActive(true); },
         {"zone: trigger exit deactivated"}},
        {"destroyed", [](engine::Collider& c) { engine::DestroyImmediate(c.gameObject()); }, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events_.clear();
        // The ball is named after its case, which is how the expected lines can contain words such
        // as "disabled".
        engine::Rigidbody& ball = Mover(c.name, {0, 0, 0});
        Step();
        ASSERT_EQ(events_.size(), 2u);
        events_.clear();
        engine::Collider& collider = *ball.GetComponent<engine::SphereCollider>();
        c.leave(collider);
        EXPECT_THAT(events_, IsEmpty());  // exits come with the next step
        Step();
        EXPECT_EQ(events_, c.onLeave);
        Step();
        EXPECT_EQ(events_, c.onLeave);  // once
        // After the destroyed case `collider` refers to an object that no longer exists, so
        // nothing below may run for it.
        if (!c.back) continue;
        events_.clear();
        c.back(collider);
        Step();
        EXPECT_EQ(events_.size(), 2u);  // still inside: enters again
        // Takes the ball away and steps, so the next case starts with an empty zone. Whatever this
        // reports is cleared at the top of the loop.
        engine::DestroyImmediate(collider.gameObject());
        Step();
    }
    EXPECT_EQ(world().colliderCount(), 1u);
}

// Events follow from comparing one step with the next. A ball that is away only between steps is
// inside at both, so neither an exit nor a second enter may appear.
TEST_F(ContactEventTest, SwitchingOffAndOnBetweenStepsChangesNothing) {
    Record(Box("zone", {0, 0, 0}, {2, 2, 2})).gameObject().GetComponent<engine::BoxCollider>()->isTrigger =
        true;
    engine::Rigidbody& ball = Mover("ball", {0, 0, 0});
    Step();
    events_.clear();
    ball.gameObject().SetActive(false);
    ball.gameObject().SetActive(true);
    Step();
    EXPECT_THAT(events_, IsEmpty());
}

TEST_F(ContactEventTest, ABodysObjectHearsItsChildCollidersAndErrorsStayInTheirStep) {
    struct Throws final : engine::Component {
        // This component is added to the zone before its recorder. The recorder must still hear
        // the enter, so an exception in one handler may not stop the others.
        void OnTriggerEnter(engine::Collider&) override { throw std::runtime_error("boom"); }
    };
    engine::BoxCollider& zone = Box("zone", {0, 0, 0});
    zone.isTrigger = true;
    zone.gameObject().AddComponent<Throws>();
    Record(zone);
    // The dancer has the body and a recorder but no collider; the hand, one unit ahead of it, has
    // the only shape. What touches the zone is the hand, yet the body's object must hear of it as
    // well.
    engine::GameObject& dancer = Object("dancer", {-3, 0, 0});
    dancer.AddComponent<Recorder>(&events_);
    engine::Rigidbody& body = *dancer.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    engine::GameObject& hand = Object("hand", {-2, 0, 0}, 4, &dancer.transform());
    hand.AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
    hand.AddComponent<Recorder>(&events_);
    // Stops at the first event, so the list holds the enter alone. The hand needs to come within
    // 0.7 of the zone's centre, which happens well before the limit of 20 moves.
    for (int i = 1; i <= 20 && events_.empty(); ++i) {
        body.MovePosition({-3 + 0.1f * static_cast<float>(i), 0, 0});
        Step();
    }
    // The zone hears of the hand once and not of the dancer; it is only on the body's side that
    // two objects are told.
    EXPECT_THAT(events_, ElementsAre("zone: trigger enter hand", "hand: trigger enter zone",
                                     "dancer: trigger enter zone"));
    // The exception ends up in the log exactly once, and one error names the object whose handler
    // threw.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "boom"), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "zone"), 1);
}

TEST_F(ContactEventTest, StreamsCarryTheSameEventsAndEndWithTheObject) {
    engine::BoxCollider& zone = Box("zone", {0, 0, 0});
    zone.isTrigger = true;
    engine::BoxCollider& floor = Box("floor", {0, -10.5f, 0}, {4, 1, 4});
    std::vector<std::string> seen;
    int completed = 0;
    auto name = [](engine::Collider& c) { return c.gameObject().name; };
    // The filter lets only layer 4 through. The exit stream below has no filter, but the ball on
    // layer 3 never leaves the zone during the comparison.
    engine::OnTriggerEnterAsObservable(zone)
        .Filter([](engine::Collider& c) { return c.gameObject().layer() == 4; })
        .Subscribe([&](engine::Collider& c) { seen.push_back("enter " + name(c)); }, [&] { ++completed; });
    engine::OnTriggerExitAsObservable(zone).Subscribe(
        [&](engine::Collider& c) { seen.push_back("exit " + name(c)); });
    engine::OnCollisionEnterAsObservable(floor).Subscribe([&](const engine::Collision& c) {
        // The normal is printed with six decimals and compared as text, so it must be straight
        // down to that precision. It points from the ball towards the floor that listens.
        seen.push_back("touch " + c.gameObject->name + " at " + std::to_string(c.GetContact(0).normal.y));
    });
    engine::OnCollisionExitAsObservable(floor).Subscribe(
        [&](const engine::Collision& c) { seen.push_back("part " + c.gameObject->name); },
        [&] { ++completed; });

    engine::Rigidbody& limb = Mover("limb", {-2, 0, 0}, 4);
    engine::Rigidbody& other = Mover("other", {-2, 0, 2}, 3);
    other.transform().SetPosition({0, 0, 0});  // layer 3: filtered out of the enter stream
    // Sixteen moves of 0.25 take the limb from -2 to 2, through the zone and out on the far side.
    Slide(limb, 0.25f, 16);
    EXPECT_THAT(seen, ElementsAre("enter limb", "exit limb"));
    seen.clear();

    engine::SphereCollider& ball = Ball("ball", {0, -9, 0});
    Body(ball);
    Step(50);
    // The jump from the floor to Y 10 passes over the zone at the origin without ever being inside
    // it at a step, so only the floor's stream speaks.
    ball.transform().SetPosition({0, 10, 0});
    Step();
    EXPECT_THAT(seen, ElementsAre("touch ball at -1.000000", "part ball"));

    // Ends the streams while `seen` and `completed`, which their callbacks hold by reference, are
    // still alive. Two subscriptions passed a completion callback, one on each object, hence the
    // count of 2.
    engine::DestroyImmediate(zone.gameObject());
    engine::DestroyImmediate(floor.gameObject());
    EXPECT_EQ(completed, 2);
}

}  // namespace
}  // namespace physics_test
