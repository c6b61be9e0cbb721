#include <gtest/gtest.h>

#include <string>

#include "sublevel_fixture.h"

using namespace sublevel_test;

namespace {

float ScaleOf(const Ref<UIToObjectFollower>& spriteOrb) {
    return spriteOrb->uiRectTransform->transform().localScale().x;
}

// Shown: its trigger on and its marker up.
bool Shown(const Ref<TargetArea>& area) {
    const bool on = area->GetComponent<BoxCollider>()->enabled();
    EXPECT_EQ(on, area->spriteOrb->activeSelf());
    return on;
}

// Brought in on the fourth tick: the first sublevel at the spawn point with camera priority 1,
// the others hidden, without colliders and at priority 0; the shadow follows its own flag.
TEST_F(SubLevelTest, TheFirstSublevelComesInOnTheFourthTickAndTheOthersWaitHidden) {
    Ref<MeshRenderer> hiddenUnderInactive;
    LoadScene([&](Scene&) {
        level_ = BuildLevel({{.neededOrbs = {0}, .isShadowVisible = false, .withTargetArea = true},
                             {.neededOrbs = {1}, .withTargetArea = true}});
        auto parked = GameObject::Create("Parked", &level_.subLevels[0]->shadowFatGuy->transform());
        hiddenUnderInactive = AddRenderedChild(parked->transform(), "Hat");
        parked->SetActive(false);
    });
    auto shadowBody = [&](int i) {
        return level_.subLevels[static_cast<std::size_t>(i)]
            ->shadowFatGuy->transform()
            .Find("Body")
            ->gameObject()
            .GetComponent<MeshRenderer>();
    };
    // From creation on: the invisible shadow is off, what sits under an inactive object is not touched.
    EXPECT_FALSE(shadowBody(0)->enabled());
    EXPECT_TRUE(shadowBody(1)->enabled());
    EXPECT_TRUE(hiddenUnderInactive->enabled());
    Frames(3, kFrame);
    EXPECT_NE(Z(0), kSpawnZ);
    Frame();
    EXPECT_NEAR(Z(0), kSpawnZ, 10 * kFrame + 1e-4);
    auto stageOf = [&](int i) -> Ref<GameObject> {
        return level_.subLevels[static_cast<std::size_t>(i)]->transform().Find("Stage")->gameObject();
    };
    EXPECT_TRUE(stageOf(0)->GetComponent<MeshRenderer>()->enabled());
    EXPECT_TRUE(stageOf(0)->GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(shadowBody(0)->enabled());
    EXPECT_TRUE(hiddenUnderInactive->enabled());
    EXPECT_FALSE(stageOf(1)->GetComponent<MeshRenderer>()->enabled());
    EXPECT_FALSE(stageOf(1)->GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(shadowBody(1)->enabled());
    EXPECT_TRUE(level_.forwarders[0]->enabled());
    EXPECT_FALSE(level_.forwarders[1]->enabled());
    EXPECT_EQ(level_.subLevels[0]->cameraPosition->priority(), 1);
    EXPECT_EQ(level_.subLevels[1]->cameraPosition->priority(), 0);
    EXPECT_EQ(level_.constructor->_cameraPriorityCounter, 0);
    EXPECT_TRUE(Shown(level_.targetAreas[0]));
    EXPECT_FALSE(Shown(level_.targetAreas[1]));
    // Only the needed orb's limb collider counts; every marker waits for the camera blend.
    EXPECT_TRUE(level_.limbColliders[0]->enabled());
    EXPECT_FALSE(level_.limbColliders[1]->enabled());
    EXPECT_FLOAT_EQ(ScaleOf(level_.spriteOrbs[0]), 1.f);
}

TEST_F(SubLevelTest, OneCompletionRunsOnTheDesignedTimelineAndThreeEndWithPriorities112) {
    Load({{.neededOrbs = {0},
           .doOrbsReturn = true,
           .returnDelayInSec = 1.f,
           .hasWon = true,
           .withTargetArea = true},
          {.neededOrbs = {1}, .withTargetArea = true},
          {.neededOrbs = {2}}});
    Frames(4, kFrame);
    // Orb 0 away from home, so that its way back shows.
    const Vector3 home = level_.orbs[0]->transform().localPosition();
    level_.orbs[0]->transform().SetLocalPosition(home + Vector3(2, 0, 0));
    Forwarder& first = *level_.forwarders[0];

    // Approach: the sublevel stops on the very frame the test turns true (25 units at 10/s).
    ASSERT_TRUE(FramesUntil([&] { return !first.enabled(); }));
    const double approach = Now();
    EXPECT_NEAR(approach - 4 * kFrame, 2.5, 2 * kFrame);
    EXPECT_GT(Z(0), -5.f);
    const float stoppedAt = Z(0);
    ASSERT_TRUE(FramesUntil([&] { return first.enabled(); }));
    EXPECT_NEAR(Now() - approach, 1.5, 1e-6);
    EXPECT_FLOAT_EQ(Z(0), stoppedAt);
    EXPECT_FLOAT_EQ(first.forwardSpeed, 20.f);
    EXPECT_FALSE(Shown(level_.targetAreas[0]));
    EXPECT_FALSE(Shown(level_.targetAreas[1]));
    EXPECT_TRUE(level_.perfectScreen->activeSelf());
    EXPECT_EQ(level_.perfectText->text, "Perfect!");
    EXPECT_TRUE(level_.confetti->isPlaying());
    EXPECT_EQ(log_.Count(LogLevel::Info, "Sublevel 1 of 3 completed (praise)"), 1);
    EXPECT_EQ(level_.constructor->CurrentActiveSubLevelIndex(), 0);

    const double shown = Now();
    // The orbs start home 1.5 + returnDelayInSec after the approach (a tween first moves
    // the frame after it is made).
    ASSERT_TRUE(FramesUntil([&] { return level_.orbs[0]->transform().localPosition().x < home.x + 2.f; }));
    EXPECT_NEAR(Now() - approach, 2.5 + kFrame, 1e-6);

    // 3.0 s after the approach the next sublevel stands at the spawn point with its camera up,
    // while the praise is still showing; the limb colliders switch at once, the markers one
    // camera blend later.
    EXPECT_EQ(level_.subLevels[1]->cameraPosition->priority(), 0);
    ASSERT_TRUE(FramesUntil([&] { return level_.constructor->CurrentActiveSubLevelIndex() == 1; }));
    const double handedOver = Now();
    EXPECT_NEAR(handedOver - approach, 3.0, 1e-6);
    EXPECT_EQ(Z(1), kSpawnZ);
    EXPECT_GT(Z(0), stoppedAt + 20.f * 1.4f);  // driving on past the dancer
    EXPECT_EQ(level_.subLevels[1]->cameraPosition->priority(), 1);
    EXPECT_EQ(level_.constructor->_cameraPriorityCounter, 1);
    EXPECT_TRUE(level_.forwarders[1]->enabled());
    EXPECT_TRUE(Shown(level_.targetAreas[1]));
    EXPECT_TRUE(level_.limbColliders[1]->enabled());
    EXPECT_FALSE(level_.limbColliders[0]->enabled());
    EXPECT_FLOAT_EQ(ScaleOf(level_.spriteOrbs[1]), 0.f);
    EXPECT_TRUE(level_.perfectScreen->activeSelf());
    ASSERT_TRUE(FramesUntil([&] { return !level_.perfectScreen->activeSelf(); }));
    EXPECT_NEAR(Now() - shown, 1.866, kFrame);
    ASSERT_TRUE(FramesUntil([&] { return ScaleOf(level_.spriteOrbs[1]) > 0.f; }));
    EXPECT_NEAR(Now() - handedOver, 0.5, 1e-6);
    EXPECT_FLOAT_EQ(ScaleOf(level_.spriteOrbs[0]), 0.f);

    // The second sublevel gets a blame (nothing released, not set as won); the third is
    // satisfied by its one release and gets a praise.
    ASSERT_TRUE(
        FramesUntil([&] { return log_.Count(LogLevel::Info, "Sublevel 2 of 3 completed (blame)") == 1; }));
    EXPECT_EQ(level_.perfectText->text, "Try again");
    ASSERT_TRUE(FramesUntil([&] { return level_.constructor->CurrentActiveSubLevelIndex() == 2; }));
    Release(2);
    ASSERT_TRUE(FramesUntil([&] { return log_.Count(LogLevel::Info, "All sublevels completed") == 1; }));
    EXPECT_EQ(log_.Count(LogLevel::Info, "Sublevel 3 of 3 completed (praise)"), 1);
    EXPECT_EQ(level_.constructor->CurrentActiveSubLevelIndex(), 2);
    EXPECT_EQ(level_.constructor->_cameraPriorityCounter, 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(level_.subLevels[static_cast<std::size_t>(i)]->cameraPosition->priority(), i == 2 ? 2 : 1)
            << i;
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

// Releases count, not distinct orbs, and only for the sublevel that is current when they happen.
TEST_F(SubLevelTest, TheReleaseCounterCountsReleasesWhileCurrentAndSlidesTheSublevelUp) {
    Load({{.neededOrbs = {0, 1},
           .forwardSpeed = 1.f,
           .preFastForwardDelay = 0.25f,
           .fastForwardDuration = 1.f},
          {.neededOrbs = {0}}});
    Frames(4, kFrame);
    int firstRaised = 0, secondRaised = 0;
    level_.subLevels[0]->OnAllSublevelOrbsReleased.Add([&] { ++firstRaised; });
    level_.subLevels[1]->OnAllSublevelOrbsReleased.Add([&] { ++secondRaised; });

    Release(0);
    EXPECT_EQ(firstRaised, 0);
    Release(0);
    EXPECT_EQ(firstRaised, 1);
    EXPECT_EQ(level_.subLevels[1]->UsedSpriteOrbsCounter(), 0);
    EXPECT_EQ(secondRaised, 0);

    // The slide waits preFastForwardDelay, then eases in-out-quart towards the dancer's Z:
    // a quarter of the way in time is 8 * 0.25^4 = 1/32 of the way in distance.
    const float beforeSlide = Z(0);
    Frames(16, kFrame);
    EXPECT_NEAR(Z(0), beforeSlide + 16 * kFrame, 1e-3);  // the drift alone
    const float slideFrom = Z(0) + static_cast<float>(kFrame);
    Frames(16, kFrame);
    EXPECT_NEAR(Z(0), slideFrom + (0.f - slideFrom) / 32.f, 0.05);
    // It arrives within the slide, long before the drift (25 s) would bring it.
    ASSERT_TRUE(FramesUntil([&] { return !level_.forwarders[0]->enabled(); }, 1.0));

    // After the event every further counted release raises it again.
    Release(1);
    EXPECT_EQ(firstRaised, 2);
    EXPECT_EQ(secondRaised, 0);
    ASSERT_TRUE(FramesUntil([&] { return level_.constructor->CurrentActiveSubLevelIndex() == 1; }));
    Release(0);
    EXPECT_EQ(secondRaised, 1);
    EXPECT_EQ(firstRaised, 2);
}

TEST_F(SubLevelTest, TheIndexStopsAtTheLastSublevelAndTheApproachIsASignedZDifference) {
    Load({{}, {}, {}});
    SubLevelsConstructor& c = *level_.constructor;
    c.SetCurrentActiveSubLevelIndex(7);
    EXPECT_EQ(c.CurrentActiveSubLevelIndex(), 2);
    c.SetCurrentActiveSubLevelIndex(0);
    struct Case {
        float z;
        bool approached;
    };
    // Dancer at 0, threshold 5; X and Y play no part, and having passed the dancer counts.
    for (Case k : {Case{-10.f, false}, Case{-4.9f, true}, Case{3.f, true}}) {
        level_.subLevels[0]->transform().SetPosition({40, -7, k.z});
        EXPECT_EQ(c.HasSubLevelApproached(), k.approached) << k.z;
    }
    // Only the check at which the test turns true says so.
    const std::vector<std::pair<float, bool>> checks = {{-10, false}, {-4.9f, true}, {-4.f, false},
                                                        {3, false},   {-10, false},  {-1, true}};
    c.previousApproachCheck = false;
    for (auto [z, fires] : checks) {
        level_.subLevels[0]->transform().SetPosition({0, 0, z});
        EXPECT_EQ(c.ApproachViaInversedConverseImplication(), fires) << z;
    }
}

TEST_F(SubLevelTest, ASublevelWithinReachAtTheFourthTickCompletesOnlyAfterLeavingReachOnce) {
    Load({{.neededOrbs = {0}}, {}}, 0.5f, 40.f);  // the spawn point at -30 is within 40
    Frames(4, kFrame);
    EXPECT_TRUE(level_.constructor->HasSubLevelApproached());
    Frames(3 * 64, kFrame);
    EXPECT_TRUE(level_.forwarders[0]->enabled());
    EXPECT_EQ(log_.Count(LogLevel::Info, "completed"), 0);
    level_.subLevels[0]->transform().SetPosition({0, 0, -100});
    ASSERT_TRUE(FramesUntil([&] { return !level_.forwarders[0]->enabled(); }, 10));
    EXPECT_NEAR(Z(0), -40.f, 0.2f);
}

}  // namespace
