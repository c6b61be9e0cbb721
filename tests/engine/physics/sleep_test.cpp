#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SleepTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        floor_ = &Box("floor", {0, -0.5f, 0}, {200, 1, 200});
        Sleeper("box", 0);
    }
    // A box dropped onto the floor at x, stepped until it has rested long enough to sleep.
    void Sleeper(const std::string& name, float x) {
        box_ = &Box(name, {x, 1, 0});
        body_ = &Body(*box_);
        Record(*box_);
        Step(300);  // lands within half a second, then rests
        events_.clear();
    }
    engine::BoxCollider* floor_ = nullptr;
    engine::BoxCollider* box_ = nullptr;
    engine::Rigidbody* body_ = nullptr;
};

TEST_F(SleepTest, ARestingBodySleepsAndKeepsItsContactWithoutEvents) {
    ASSERT_TRUE(body_->IsSleeping());
    const std::uint64_t pose = box_->transform().poseVersion();
    Step(200);
    EXPECT_TRUE(body_->IsSleeping());
    EXPECT_THAT(events_, IsEmpty());  // no exit while it sleeps, and no second enter
    // Nothing was written back to a sleeping body's transform.
    EXPECT_EQ(box_->transform().poseVersion(), pose);
    EXPECT_NEAR(box_->transform().position().y, 0.5f, 0.05f);
}

TEST_F(SleepTest, ATriggerPassingOverASleeperEntersAndExitsWithoutWakingIt) {
    engine::SphereCollider& probe = Ball("probe", {-3, 0.5f, 0}, 0.3f);
    probe.isTrigger = true;
    engine::Rigidbody& carrier = Body(probe, true);
    for (int i = 0; i < 60; ++i) {
        carrier.MovePosition(carrier.transform().position() + Vector3(0.1f, 0, 0));
        Step();
    }
    EXPECT_THAT(events_, ElementsAre("box: trigger enter probe", "box: trigger exit probe"));
    EXPECT_TRUE(body_->IsSleeping());
}

// Anything game code does to a sleeping body wakes it at the next step, and it moves.
TEST_F(SleepTest, GameCodeWakesASleeper) {
    struct Case {
        std::string name;
        std::function<void(engine::Rigidbody&)> nudge;
    };
    const Case cases[] = {
        {"velocity",
         [](engine::Rigidbody& b) {
             b.SetVelocity({0, 5, 0});
         }},
        {"impulse",
         [](engine::Rigidbody& b) {
             b.AddForce({0, 5, 0}, engine::ForceMode::VelocityChange);
         }},
        {"force",
         [](engine::Rigidbody& b) {
             b.AddForce({0, 2000, 0});
         }},
        {"teleport",
         [](engine::Rigidbody& b) {
             b.transform().Translate({0, 2, 0}, false);
         }},
        {"move", [](engine::Rigidbody& b) { b.MovePosition(b.transform().position() + Vector3(0, 2, 0)); }},
        {"teleport a cast saw first",
         [](engine::Rigidbody& b) {
             b.transform().Translate({0, 2, 0}, false);
             (void)engine::Physics::Raycast(engine::Ray({0, 10, 0}, {0, -1, 0}), 1);
         }},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 5;
        Sleeper(c.name, x);
        ASSERT_TRUE(body_->IsSleeping());
        c.nudge(*body_);
        Step(3);
        EXPECT_FALSE(body_->IsSleeping());
        EXPECT_GT(box_->transform().position().y, 0.6f);
        EXPECT_THAT(events_, ElementsAre(c.name + ": contact exit floor"));
    }
}

TEST_F(SleepTest, ChangedGravityWakesSleepers) {
    ASSERT_TRUE(body_->IsSleeping());
    engine::Physics::SetGravity({0, 5, 0});
    Step(10);
    EXPECT_FALSE(body_->IsSleeping());
    EXPECT_GT(box_->transform().position().y, 0.5f);
    EXPECT_THAT(events_, ElementsAre("box: contact exit floor"));
}

TEST_F(SleepTest, MovingAStaticColliderWakesTheSleepersOnIt) {
    engine::BoxCollider& shelf = Box("shelf", {20, 0.25f, 0}, {2, 0.5f, 2});
    Sleeper("onShelf", 20);
    ASSERT_TRUE(body_->IsSleeping());
    shelf.transform().Translate({0, -5, 0}, false);  // the shelf drops away
    Step(10);
    EXPECT_FALSE(body_->IsSleeping());
    EXPECT_LT(box_->transform().position().y, 0.9f);
}

// A support that moves away, goes or shrinks wakes what sleeps on it, whether it is a static
// collider or a still kinematic body (which sleeps to Bullet too): Bullet would leave the
// sleeper resting in the air once their contact is gone.
TEST_F(SleepTest, ASupportThatGoesWakesTheSleeperOnIt) {
    struct Case {
        std::string name;
        bool kinematic;
        std::function<void(engine::BoxCollider&)> change;
    };
    const Case cases[] = {
        {"kinematic, moved down", true,
         [](engine::BoxCollider& s) {
             s.transform().Translate({0, -0.3f, 0}, false);
         }},
        {"kinematic, its parent moved", true,
         [this](engine::BoxCollider& s) {
             engine::GameObject& holder = Object("holder", s.transform().position());
             s.transform().SetParent(&holder.transform());
             holder.transform().Translate({0, -0.3f, 0}, false);
         }},
        {"kinematic, deactivated", true, [](engine::BoxCollider& s) { s.gameObject().SetActive(false); }},
        {"kinematic, collider disabled", true, [](engine::BoxCollider& s) { s.SetEnabled(false); }},
        {"kinematic, made a trigger", true, [](engine::BoxCollider& s) { s.isTrigger = true; }},
        {"kinematic, made smaller", true,
         [](engine::BoxCollider& s) {
             s.SetSize({0.2f, 0.2f, 0.2f});
         }},
        {"static, deactivated", false, [](engine::BoxCollider& s) { s.gameObject().SetActive(false); }},
        {"static, collider disabled", false, [](engine::BoxCollider& s) { s.SetEnabled(false); }},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 10;
        engine::BoxCollider& shelf = Box(c.name + " shelf", {x, 0.25f, 0}, {4, 0.5f, 4});
        if (c.kinematic) Body(shelf, true);
        Sleeper(c.name, x);
        ASSERT_TRUE(body_->IsSleeping());
        c.change(shelf);
        Step(30);
        EXPECT_FALSE(body_->IsSleeping());
        EXPECT_LT(box_->transform().position().y, 0.9f);
    }
    // Moved down by steps rather than at once, a kinematic support carries the sleeper down.
    engine::BoxCollider& lift = Box("lift", {-20, 0.25f, 0}, {4, 0.5f, 4});
    engine::Rigidbody& liftBody = Body(lift, true);
    Sleeper("onLift", -20);
    ASSERT_TRUE(body_->IsSleeping());
    for (int i = 0; i < 20; ++i) {
        liftBody.MovePosition(lift.transform().position() - Vector3(0, 0.015f, 0));
        Step();
    }
    Step(10);
    EXPECT_LT(box_->transform().position().y, 0.8f);
}

// The world tests a pair afresh when a layer or the matrix changes. A static collider and the
// sleeper resting on it are both asleep to Bullet: the pair must still be measured again, or
// its contact would end while they touch.
TEST_F(SleepTest, ARestingContactGoesOnWhenItsPairIsTestedAfresh) {
    const std::pair<std::string, std::function<void()>> cases[] = {
        {"the floor's layer changes", [this] { floor_->gameObject().SetLayer(3); }},
        {"another layer pair is switched off", [this] { world().IgnoreLayerCollision(5, 6); }},
    };
    float x = 0;
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        x -= 10;
        Sleeper(name, x);
        ASSERT_TRUE(body_->IsSleeping());
        change();
        Step(30);
        EXPECT_THAT(events_, IsEmpty());
        EXPECT_NEAR(box_->transform().position().y, 0.5f, 0.05f);
    }
}

TEST_F(SleepTest, AFallingBodyLandingOnASleeperWakesIt) {
    engine::BoxCollider& second = Box("second", {0.3f, 3, 0});
    Body(second);
    Step(30);
    EXPECT_FALSE(body_->IsSleeping());
    EXPECT_THAT(events_, ElementsAre("box: contact enter second"));
}

}  // namespace
}  // namespace physics_test
