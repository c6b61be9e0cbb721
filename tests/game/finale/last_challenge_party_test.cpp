/*
 * Tests the last challenge party from its start to the taps, its bouncing hint, the replay of
 * recorded orbs and the filling of the twerk bar. StartLastParty shows the crowd at once and,
 * after PreFinishDelay, raises the party camera, shows the tap bar and starts the hint. The replay
 * and the twerk fill are separate entry points, called directly here. Settings are changed after
 * Load and before the first Frame or the call that uses them.
 */
#include <gtest/gtest.h>

#include "finale_fixture.h"

using namespace finale_test;

namespace {

class LastChallengePartyTest : public FinaleTest {
protected:
    float HintScale() const { return f_.hint->transform().localScale().x; }
    float HintAlpha() const { return f_.hint->color().a; }
};

TEST_F(LastChallengePartyTest, TheCrowdShowsAtOnceAndThePartyCameraAndTheTapsFollowAfterTheDelay) {
    // A time scale left over from earlier play must be back at 1 after the first frame, so the
    // delay below is measured at normal speed.
    Time::SetTimeScale(3.f);
    Load();
    f_.party->PreFinishDelay = 1.5f;
    Frame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(f_.crowdRenderer->enabled());
    EXPECT_FLOAT_EQ(HintAlpha(), 0.f);
    // BuildFinale leaves both fields unset, so the party has to find these components itself.
    EXPECT_EQ(f_.party->TapDemolitionController, f_.tap);
    EXPECT_EQ(f_.party->TwerkPowerController, f_.twerk);

    f_.party->StartLastParty();
    EXPECT_TRUE(f_.crowdRenderer->enabled());
    // Steps until the party camera is raised and takes the time of that frame. The 3 s limit keeps
    // a failure from looping for ever.
    const double start = Time::timeAsDouble();
    while (f_.cameras[1]->priority() != kCameraCounter + 1 && Time::timeAsDouble() - start < 3) Frame();
    EXPECT_NEAR(Time::timeAsDouble() - start, 1.5, kFinaleFrame + 1e-6);
    EXPECT_TRUE(f_.tap->TapPowerSlider->gameObject().activeSelf());
    Frame();
    EXPECT_FLOAT_EQ(HintAlpha(), 1.f);
    TapFrame();
    EXPECT_FLOAT_EQ(Power(), 10.f);
    EXPECT_GT(f_.speedUpper->TimeScale, 1.f);
}

// From ShrinkToScale back to its own scale, four yoyo passes on real time whatever the time
// scale, ending at ShrinkToScale and then hidden; an endless one never hides.
TEST_F(LastChallengePartyTest, TheHintBouncesOnRealTimeAndHidesAfterItsLoops) {
    struct Case {
        int loops;
        float timeScale;
    };
    // Every case loads its own scene, so no hint tween carries over. A loop count of -1 means
    // endless.
    for (Case c : {Case{4, 1.f}, Case{4, 3.f}, Case{-1, 1.f}}) {
        Load();
        f_.party->PreFinishDelay = 0;
        f_.party->ShrinkToScale = 0.5f;
        f_.party->BounceDuration = 0.25f;
        f_.party->LoopsNumber = c.loops;
        Frame();
        f_.party->StartLastParty();
        Frame();
        // Set only after the party has begun, because the first frame puts the time scale back to
        // 1.
        Time::SetTimeScale(c.timeScale);
        f_.speedUpper->isVictory = true;  // keeps the time scale where the case puts it
        EXPECT_FLOAT_EQ(HintScale(), 0.5f) << c.loops;
        Frames(32, kFinaleFrame);  // 0.5 s: two passes, back at its own scale
        EXPECT_NEAR(HintScale(), 0.5f, 0.05f) << c.loops << " " << c.timeScale;
        // Makes 63 frames in all, one short of the 64 that four passes of 0.25 s take, so the hint
        // must still show. The next three frames go past the end.
        Frames(31, kFinaleFrame);
        EXPECT_FLOAT_EQ(HintAlpha(), 1.f) << c.loops << " " << c.timeScale;
        Frames(3, kFinaleFrame);
        EXPECT_FLOAT_EQ(HintAlpha(), c.loops < 0 ? 1.f : 0.f) << c.loops << " " << c.timeScale;
        // An endless hint is still moving here, so its scale has no fixed value to check.
        if (c.loops > 0) {
            EXPECT_FLOAT_EQ(HintScale(), 0.5f);
        }
    }
}

TEST_F(LastChallengePartyTest, WithOneCameraThePartyStopsBeforeTheTaps) {
    Load();
    f_.party->PreFinishDelay = 0;
    // Removes index 1, the party camera. The crowd still appears, but the party logs one error and
    // does not reach the taps.
    f_.party->CameraPositions.resize(1);
    Frame();
    f_.party->StartLastParty();
    Frames(3, kFinaleFrame);
    EXPECT_TRUE(f_.crowdRenderer->enabled());
    EXPECT_FALSE(f_.tap->TapPowerSlider->gameObject().activeSelf());
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
}

// Three orbs, the second without a recording: the first plays 1333 ms in, the third 666 ms
// after it, and the orbs come back 2666 + floor(OrbShowDelay * 4/3 * 1000) ms after that.
TEST_F(LastChallengePartyTest, TheReplayPlaysTheRecordedOrbsInTurnAndThenBringsTheOrbsBack) {
    Load(3);
    f_.party->OrbShowDelay = 0.75f;  // 1000 ms
    Frame();
    f_.orbs[0]->PositionsHistory = {{0, 1, 0}, {1, 2, 0}};
    f_.orbs[2]->PositionsHistory = {{2, 1, 0}, {3, 2, 0}};
    // Counting has no effect before the last party has started; the same kind of call at the end
    // of the test does raise the counter.
    f_.party->CountOrbsDown(*f_.orbs[0]);
    EXPECT_EQ(f_.party->LastOrbsCounter(), 0);
    f_.party->RepeatHistoryThenActivateOrbs();
    const double start = Time::timeAsDouble();
    // -1 marks an orb that has not played, and orb 1 is expected to keep it.
    std::vector<double> played(3, -1);
    double back = -1;
    // The whole sequence takes about 1.333 + 0.666 + 2.666 + 1 = 5.665 s, so 8 s is a limit that
    // only a failure reaches.
    while (back < 0 && Time::timeAsDouble() - start < 8) {
        Frame();
        for (std::size_t i = 0; i < 3; ++i)
            if (played[i] < 0 && f_.orbs[i]->LoopingTween.isPlaying())
                played[i] = Time::timeAsDouble() - start;
        if (f_.party->HasLastPartyStarted()) back = Time::timeAsDouble() - start;
    }
    EXPECT_NEAR(played[0], 1.333, 2 * kFinaleFrame);  // seen once the pass has first moved
    EXPECT_LT(played[1], 0);
    EXPECT_NEAR(played[2] - played[0], 0.666, kFinaleFrame);
    EXPECT_NEAR(back - played[2], 2.666 + 1.0, kFinaleFrame);
    for (auto& follower : f_.followers) {
        EXPECT_TRUE(follower->GetComponent<Image>()->enabled());
        Frames(2, kFinaleFrame);
        EXPECT_GT(follower->uiRectTransform->transform().localScale().x, 1.f);
    }
    f_.party->CountOrbsDown(*f_.orbs[1]);
    EXPECT_EQ(f_.party->LastOrbsCounter(), 1);
}

TEST_F(LastChallengePartyTest, TheTwerkFillShowsTheBarAndRunsItFromItsMinimumBackToItsValue) {
    Load();
    // Acts as a duration: the bar takes 0.5 s to run from 10 to 70.
    f_.party->TwerkPowerFillSpeed = 0.5f;
    f_.twerk->MinTwerkPower = 10;
    Frame();
    f_.twerk->SetTwerkPower(70);
    f_.twerk->TwerkPowerSlider->gameObject().SetActive(false);
    f_.party->FillTwerkPower();
    EXPECT_TRUE(f_.twerk->TwerkPowerSlider->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(f_.twerk->TwerkPowerSlider->value(), 10.f);
    // Halfway through, the bar stands near 10 + 60 / 2 = 40. One frame moves it by 60 / 32 =
    // 1.875, which the tolerance of 2 covers.
    Seconds(0.25, kFinaleFrame);
    EXPECT_NEAR(f_.twerk->TwerkPowerSlider->value(), 40.f, 2.f);
    Seconds(0.3, kFinaleFrame);
    EXPECT_FLOAT_EQ(f_.twerk->TwerkPowerSlider->value(), 70.f);
}

}  // namespace
