#include <gtest/gtest.h>

#include "sublevel_fixture.h"

using namespace sublevel_test;

namespace {

class LevelEndTest : public SubLevelTest {
protected:
    // Three sublevels of 25 units at 10/s, orb 2 needed by the last.
    void LoadThree(float lastSublevelDelayInSec) {
        LoadScene([&](Scene&) {
            level_ = BuildLevel({{.neededOrbs = {0}}, {.neededOrbs = {1}}, {.neededOrbs = {2}}});
            level_.constructor->lastSublevelDelayInSec = lastSublevelDelayInSec;
            level_.party->PreFinishDelay = 1.5f;
        });
    }
    bool PartyStarted() const { return level_.crowdRenderer->enabled(); }
};

TEST_F(LevelEndTest, TheFinaleStartsOnceAfterTheLastSublevelWithThePauseAndTheDelay) {
    LoadThree(2.f);
    level_.tapDemolition->WinLine->SetEnabled(true);
    Frames(3, kFrame);
    EXPECT_FALSE(level_.tapDemolition->WinLine->enabled());  // hidden on the third tick
    EXPECT_TRUE(level_.constructor->mainCamera);
    EXPECT_FALSE(PartyStarted());

    ASSERT_TRUE(FramesUntil([&] { return level_.constructor->CurrentActiveSubLevelIndex() == 2; }));
    EXPECT_FALSE(PartyStarted());
    Forwarder& last = *level_.forwarders[2];
    ASSERT_TRUE(FramesUntil([&] { return !last.enabled(); }));
    const double approach = Now();
    ASSERT_TRUE(FramesUntil([&] {
        return level_.spriteOrbs[2]->uiRectTransform->transform().localScale().x == 0.f || PartyStarted();
    }));
    // 1.5 s pause plus lastSublevelDelayInSec, and the stage cleared in that same frame.
    EXPECT_NEAR(Now() - approach, 3.5, 1e-6);
    EXPECT_TRUE(PartyStarted());
    for (auto& sublevel : level_.subLevels) EXPECT_FALSE(sublevel->gameObject().activeSelf());
    EXPECT_TRUE(level_.constructor->previousApproachCheck);
    EXPECT_EQ(log_.Count(LogLevel::Info, "Finale starts"), 1);

    // The party camera takes the counter + 1 after PreFinishDelay.
    const int counter = level_.constructor->_cameraPriorityCounter;
    ASSERT_TRUE(FramesUntil([&] { return level_.party->CameraPositions[1]->priority() == counter + 1; }));
    EXPECT_NEAR(Now() - approach, 5.0, 1e-6);
    Seconds(10, kFrame);
    EXPECT_EQ(log_.Count(LogLevel::Info, "Finale starts"), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(LevelEndTest, ABadHitClearsHasWonUntilTheNextPraise) {
    LoadThree(2.f);
    Frames(4, kFrame);
    EXPECT_TRUE(level_.constructor->HasWon());
    level_.striker->OnBadHit.Raise();
    EXPECT_FALSE(level_.constructor->HasWon());
    ASSERT_TRUE(FramesUntil([&] { return level_.perfectScreen->activeSelf(); }));
    EXPECT_TRUE(level_.constructor->HasWon());
}

// Without a striker the wiring fails and ends only the third tick's step: the main camera is
// not looked up, so the markers' step fails in turn and they never appear, but the chain runs
// on: the sublevel comes in, completes (a blame, nothing could be grabbed) and hands over.
TEST_F(LevelEndTest, AMissingStrikerEndsTheThirdTickStepWithAnErrorAndTheChainRunsOn) {
    LoadScene([&](Scene&) {
        level_ = BuildLevel({{.neededOrbs = {0}}});
        level_.striker->gameObject().SetActive(false);
    });
    Frames(5, kFrame);
    EXPECT_FALSE(level_.constructor->mainCamera);
    EXPECT_EQ(log_.Count(LogLevel::Error, "AliceStriker"), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "a reference to Camera is not set"), 1);
    EXPECT_TRUE(level_.forwarders[0]->enabled());
    EXPECT_FALSE(PartyStarted());
    ASSERT_TRUE(FramesUntil([&] { return PartyStarted(); }));
    EXPECT_EQ(log_.Count(LogLevel::Info, "Sublevel 1 of 1 completed (blame)"), 1);
    EXPECT_EQ(level_.spriteOrbs[0]->uiRectTransform->transform().localScale().x, 0.f);
    EXPECT_EQ(log_.Count(LogLevel::Error), 2);
}

}  // namespace
