/*
 * Checks three ways crowd dancers are put in motion: a spawner that releases copies of a template
 * on timed ticks and circles them around an axis, a pusher that sends a dancer to a point once its
 * sublevel moves, and a dance area that gives dancers random paths and a slow spin. Each fixture
 * has a Build that loads a small scene and keeps references to the parts under test; the tests
 * then run frames and read positions, angles and parents. Builds that involve random draws reset
 * the generator first, so results repeat.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "game/crowd/alice_pusher.h"
#include "game/crowd/alice_spawner.h"
#include "game/crowd/crowd_fixture.h"
#include "game/crowd/random_dance_area_creator.h"
#include "game/dance/sub_level_view.h"
#include "game/finale/forwarder.h"
#include "runtime/math/random_f.h"
#include "support/vector_expectations.h"

namespace crowd_test {
namespace {

using Vantrel::Runtime::Math::RandomF;

class AliceSpawnerTest : public CrowdTest {
protected:
    // A spawner at (0, 0, 3) around an axis point; the template is a dancer far away.
    void Build(int copies, float probability, const Vector3& axis = {0, 0, 0}, float speed = 2) {
        // Reset before the scene loads, so draws made while loading are repeatable too.
        RandomF::ResetForTests(7);
        LoadScene([=, this](engine::Scene&) {
            auto settingsObject = engine::GameObject::Create("Settings");
            auto settings = settingsObject->AddComponent<TempAliceSpawnerSettings>();
            settings->AliceCopiesNumber = copies;
            settings->AliceSpawnProbability = probability;
            settings->AliceRotationSpeed = speed;
            auto axisPoint = engine::GameObject::Create("Axis");
            axisPoint->transform().SetPosition(axis);
            target_ = engine::GameObject::Create("Target");
            // The target is placed relative to the axis, like the spawner, so moving the axis
            // shifts the whole arrangement and keeps its shape.
            target_->transform().SetPosition(axis + Vector3(0, 0, -10));
            // At x = 50 the template is well outside the circle of radius 3 on which the copies
            // move.
            template_ = MakeCrowdDancer("AliceSample", {50, 0, 0}).root;
            auto spawnerObject = engine::GameObject::Create("Spawner");
            spawnerObject->transform().SetPosition(axis + Vector3(0, 0, 3));
            spawner_ = spawnerObject->AddComponent<AliceSpawner>();
            spawner_->_tempAliceSpawnerSettings = settings;
            spawner_->_axisPoint = axisPoint->transform();
            spawner_->_lookAtTarget = target_->transform();
            spawner_->_aliceSample = template_;
            // With frames of 0.02 s a tick falls on every fifth frame.
            spawner_->_spawnIntervalInSeconds = 0.1f;
        });
    }
    // Angle in degrees of a dancer around the vertical axis through `axis`, counted the way
    // a turn about +Y counts.
    static float Turn(const engine::Transform& t, const Vector3& axis) {
        // Measured from +Z towards +X: an offset of (0, 0, 3) gives 0 degrees and (3, 0, 0) gives
        // 90. The spawner's own place is therefore at 0.
        const Vector3 d = t.position() - axis;
        return glm::degrees(std::atan2(d.x, d.z));
    }

    Ref<AliceSpawner> spawner_;
    Ref<engine::GameObject> template_, target_;
};

TEST_F(AliceSpawnerTest, SpawnsExactlyTheCopiesNumberOneOnATickEachAndThenOnlyIgnoresTicks) {
    Build(3, 0.5f);
    // This first frame starts the spawner, so the five frames counted per loop end exactly on a
    // tick.
    Frames(1, kStep);
    std::vector<int> ticksOfSpawns;
    int count = 0;
    // Sixty ticks are far more than three spawns at even odds need, so the later ones show that
    // the count stays at 3.
    for (int tick = 1; tick <= 60; ++tick) {
        Frames(4, kStep);  // 0.08 s: just before the next tick
        EXPECT_EQ(spawner_->spawnCounter(), count) << "between ticks, at tick " << tick;
        Frames(1, kStep);
        if (spawner_->spawnCounter() != count) ticksOfSpawns.push_back(tick);
        count = spawner_->spawnCounter();
        // No tick may release two copies: that would raise the count by 2 but add one entry to the
        // list, giving 2 - 1 = 1.
        EXPECT_LE(count - static_cast<int>(ticksOfSpawns.size()), 0);
    }
    ASSERT_EQ(ticksOfSpawns.size(), 3u);
    // Without a failed draw the third copy would arrive on tick 3, so a later tick proves that a
    // failure was retried on a following tick.
    EXPECT_GT(ticksOfSpawns.back(), 3);  // some draws failed and did not count
    ASSERT_EQ(spawner_->aliceCopiesList().size(), 3u);
    for (const auto& alice : spawner_->aliceCopiesList()) {
        // Released copies are roots of the scene, not children of the spawner.
        EXPECT_EQ(alice->transform().parent(), nullptr);
        EXPECT_TRUE(alice->activeInHierarchy());
        EXPECT_NE(alice, template_);
    }
}

TEST_F(AliceSpawnerTest, CopiesMadeAtLoadStayOutOfTheSceneUntilEachArrivesLastInIt) {
    // With certainty of spawning, the waiting loop below is sure to end.
    Build(3, 1.f);
    // Counts copies by name among the scene's root objects; a copy that is still waiting is not
    // listed there.
    const auto clones = [this] {
        int n = 0;
        for (const auto& root : engine_.activeScene().GetRootGameObjects())
            n += root->name == "AliceSample(Clone)";
        return n;
    };
    Frames(1, kStep);
    EXPECT_EQ(clones(), 0);
    for (int arrived = 1; arrived <= 3; ++arrived) {
        while (spawner_->spawnCounter() < arrived) Frames(1, kStep);
        // The scene gains one copy per arrival, so copies still waiting have not slipped in early.
        EXPECT_EQ(clones(), arrived);
        const auto roots = engine_.activeScene().GetRootGameObjects();
        EXPECT_EQ(roots.back(), spawner_->aliceCopiesList().back());  // where a new object goes
    }
}

TEST_F(AliceSpawnerTest, NoCopiesOrNoChanceMeansNoSpawnsEver) {
    // A negative number of copies is treated like zero, and a chance of 0 must not succeed even
    // once in the 20 ticks that the 100 frames cover.
    for (auto [copies, probability] : {std::pair{0, 1.f}, {-1, 1.f}, {5, 0.f}}) {
        Build(copies, probability);
        Frames(100, kStep);
        EXPECT_TRUE(spawner_->aliceCopiesList().empty()) << copies << " copies, chance " << probability;
    }
}

TEST_F(AliceSpawnerTest, DancersCircleByMinusTheSpeedFromXZeroOnAndByPlusItBelowFacingTheTarget) {
    // The direction depends on the sign of x, with zero on the positive side; -0.01 tests just
    // below that boundary. Axis and spawner share the same x.
    for (auto [axisX, sign] : {std::pair{0.f, -1.f}, {-0.01f, 1.f}, {4.f, -1.f}}) {
        const Vector3 axis{axisX, 0, 0};
        Build(1, 1, axis, 2);
        Frames(6, kStep);  // the tick at 0.1 s spawns
        ASSERT_EQ(spawner_->aliceCopiesList().size(), 1u);
        engine::Transform& alice = spawner_->aliceCopiesList()[0]->transform();
        const float before = Turn(alice, axis);
        Frames(3, kStep);
        // The speed is 2 degrees per frame, so three frames turn the dancer by 6. The angles stay
        // close to 0, far from the jump at 180, so a plain difference is enough.
        EXPECT_NEAR(Turn(alice, axis) - before, sign * 6, 1e-3) << "axis at x = " << axisX;
        // The dancer turns about the vertical axis alone, so the height difference is dropped and
        // the direction brought back to length 1 before comparing.
        const Vector3 toTarget = glm::normalize(target_->transform().position() - alice.position());
        testing_support::ExpectNear(
            alice.forward(),
            Vector3(toTarget.x, 0, toTarget.z) / glm::length(Vector3(toTarget.x, 0, toTarget.z)), 1e-3f);
    }
}

TEST_F(AliceSpawnerTest, StoppedAndDestroyedDancersDropOutOfTheCirclingWhileTheOthersGoOn) {
    Build(3, 1);
    // One starting frame and three ticks of five frames, each of which spawns at a chance of 1.
    Frames(16, kStep);
    ASSERT_EQ(spawner_->aliceCopiesList().size(), 3u);
    // A copy of the list, so the three entries keep their indices when the spawner drops some of
    // its own.
    auto copies = spawner_->aliceCopiesList();
    // A disabled animator is what marks a dancer as stopped, the same state in which a bad hit
    // leaves it.
    copies[0]->GetComponentInChildren<engine::Animator>()->SetEnabled(false);
    engine::Destroy(copies[1]);
    // Lets the stop and the destruction take effect before the reference positions are read.
    Frames(1, kStep);
    const Vector3 stopped = copies[0]->transform().position();
    const Vector3 going = copies[2]->transform().position();
    Frames(3, kStep);
    testing_support::ExpectNear(copies[0]->transform().position(), stopped);
    // Three frames turn the dancer by 6 degrees on a radius of 3, a move of about 0.31 units.
    EXPECT_GT(glm::length(copies[2]->transform().position() - going), 0.1f);
    EXPECT_FALSE(copies[1]);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

class AlicePusherTest : public CrowdTest {
protected:
    // The flag decides whether the sublevel's forwarder is enabled from the start, which is what
    // the pusher waits for. Alice stands at the origin, outside the sublevel's hierarchy, and is
    // to be pushed to (4, 0, 8) in half a second.
    void Build(bool moving) {
        LoadScene([=, this](engine::Scene&) {
            engine::GameObject::Create("FatGuy")->transform().SetPosition({0, 0, 20});
            auto sublevel = engine::GameObject::Create("Sublevel");
            auto view = sublevel->AddComponent<SubLevelView>();
            view->shadowFatGuy = engine::GameObject::Create("Shadow", &sublevel->transform());
            forwarder_ = sublevel->AddComponent<Forwarder>();
            forwarder_->SetEnabled(moving);
            auto point = engine::GameObject::Create("FastForward");
            point->transform().SetPosition({4, 0, 8});
            auto alice = engine::GameObject::Create("Alice");
            pusher_ = alice->AddComponent<AlicePusher>();
            pusher_->SublevelOfThisAlice = view;
            pusher_->FastForwardPosition = point->transform();
            pusher_->PushDuration = 0.5f;
        });
    }
    Ref<Forwarder> forwarder_;
    Ref<AlicePusher> pusher_;
};

TEST_F(AlicePusherTest, NeverPushesInTheFirstFourFramesThenHeadsForTheFastForwardPoint) {
    Build(true);  // the sublevel moves from the start
    Frames(5);    // start and the four ignored ticks
    testing_support::ExpectNear(pusher_->transform().position(), {0, 0, 0});
    Frames(1);                                              // the push starts on this tick
    pusher_->FastForwardPosition->SetPosition({-9, 0, 0});  // where it was when the push began counts
    // Longer than the push duration of 0.5 s, so the push has finished.
    Seconds(0.6);
    testing_support::ExpectNear(pusher_->transform().position(), {4, 0, 8});
}

TEST_F(AlicePusherTest, ASublevelStartingLaterIsFollowedOnTheTickItStarts) {
    Build(false);
    // Well past the ignored frames, so what still holds the dancer back is the disabled forwarder.
    Frames(20);
    testing_support::ExpectNear(pusher_->transform().position(), {0, 0, 0});
    forwarder_->SetEnabled(true);
    Seconds(0.6);
    testing_support::ExpectNear(pusher_->transform().position(), {4, 0, 8});
}

TEST_F(AlicePusherTest, RidesWithTheSublevelFromForwardSpeedNineteenOn) {
    Build(false);
    Frames(2);
    // The values lie on either side of the limit, and 19 itself counts as riding. The forwarder is
    // disabled throughout, so the speed alone decides.
    for (float speed : {18.9f, 19.f}) {
        forwarder_->forwardSpeed = speed;
        Frames(1);
        EXPECT_EQ(pusher_->transform().parent() == &forwarder_->transform(), speed >= 19.f) << speed;
    }
    pusher_->transform().SetPosition({1, 2, 3});
    forwarder_->SetEnabled(true);
    forwarder_->forwardSpeed = 0;
    // No frame runs between this move and the check. The sublevel goes from z = 0 to 5, and the
    // parent link carries the dancer from z = 3 to 8.
    forwarder_->transform().SetPosition({0, 0, 5});
    testing_support::ExpectNear(pusher_->transform().position(), {1, 2, 8});
}

class DanceAreaTest : public CrowdTest {
protected:
    void Build(int dancers) {
        RandomF::ResetForTests(11);
        LoadScene([=, this](engine::Scene&) {
            auto area = engine::GameObject::Create("Area");
            area->transform().SetPosition({2, 0, 6});
            // The area is taken from the object's scale, and half of it in each direction is what
            // the creator must find.
            area->transform().SetLocalScale({4, 1, 2});  // 2 along x, 1 along z as half-extents
            auto cube = area->AddComponent<engine::MeshRenderer>();
            creator_ = area->AddComponent<RandomDanceAreaCreator>();
            creator_->cubeToAlign = cube;
            creator_->moveDuration = 1;
            for (int i = 0; i < dancers; ++i)
                creator_->dancersList.push_back(engine::GameObject::Create("Dancer")->transform());
        });
    }
    Ref<RandomDanceAreaCreator> creator_;
};

TEST_F(DanceAreaTest, PathsSpreadAroundTheAreaOriginWithinLengthAlongRightAndWidthAlongForward) {
    Build(0);
    // The cube serves to lay out the area and is hidden once the scene has loaded.
    EXPECT_FALSE(creator_->cubeToAlign->enabled());
    EXPECT_FLOAT_EQ(creator_->length, 2);
    EXPECT_FLOAT_EQ(creator_->width, 1);
    auto dancer = engine::GameObject::Create("Turned");
    // A turned dancer shows that the limits apply along its own right and forward directions and
    // not along the world axes. At 30 degrees, an offset of (1, 0, 0) is about 0.87 along right
    // and 0.5 along forward.
    dancer->transform().SetEulerAngles({0, 30, 0});
    for (int count : {2, 9}) {
        auto points =
            creator_->CreateRandomPathWithinArea(dancer->transform(), creator_->transform(), 2, 1, count);
        // Making the path also moves the dancer to the area's origin, and the points are spread
        // around that place.
        testing_support::ExpectNear(dancer->transform().position(), {2, 0, 6});
        ASSERT_EQ(static_cast<int>(points.size()), count);
        for (const Vector3& p : points) {
            const Vector3 d = p - Vector3(2, 0, 6);
            EXPECT_LE(std::abs(glm::dot(d, dancer->transform().right())), 2.f);
            EXPECT_LE(std::abs(glm::dot(d, dancer->transform().forward())), 1.f);
            EXPECT_NEAR(d.y, 0, 1e-5);
        }
    }
}

TEST_F(DanceAreaTest, DancersStartTurnedWithinNinetyDegreesAndDanceAndSpinOneDegreePerFrame) {
    Build(6);
    Frames(1);
    for (const auto& dancer : creator_->dancersList) {
        const float yaw = dancer->eulerAngles().y;
        // Yaw is read between 0 and 360, so a start of up to 90 degrees either way shows as 0 to
        // 90 or 270 to 360. One degree is allowed on top for the spin of the first frame.
        EXPECT_TRUE(yaw <= 91 || yaw >= 269) << yaw;
    }
    engine::Transform& first = *creator_->dancersList[0];
    const Vector3 at = first.position();
    const float yaw = first.eulerAngles().y;
    Frames(10);
    EXPECT_GT(glm::length(first.position() - at), 1e-3f);
    // The remainder folds the difference into -180 to 180, so a turn from 355 to 5 counts as 10
    // and not as -350.
    EXPECT_NEAR(std::remainder(first.eulerAngles().y - yaw, 360.f), 10, 1e-2);
    // A dancer destroyed mid-dance is skipped by the spin.
    engine::Destroy(first.gameObject());
    // The creator's list still has the destroyed dancer's entry, and five more frames of spinning
    // must not log an error.
    Frames(5);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace crowd_test
