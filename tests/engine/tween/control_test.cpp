/*
 * Drives a single float tween through pause, play, rewind, restart and kill, and checks both what
 * the handle reports and what was written to the fixture's value. Tests advance time with Steps,
 * whose default frame is 0.25 s. Callbacks push text into the shared events list, so which ones
 * ran, and in what order, can be compared as strings. A run from 0 to 8 over 1 s is linear here
 * and adds 2 per frame, which gives results such as 2, 4 and 6.
 */
#include <gtest/gtest.h>

#include "tween_fixture.h"

using namespace engine;

namespace {

class TweenControlTest : public tween_testing::TweenTest {
protected:
    // The value is formatted when a callback runs, not when it is set, so each entry shows what
    // the tween had written by then.
    Tween Recorded(float end, float duration) {
        return ValueTo(end, duration)
            .OnStepComplete([this] { events.push_back("step " + std::to_string(value)); })
            .OnComplete([this] { events.push_back("complete " + std::to_string(value)); });
    }
};

TEST_F(TweenControlTest, PausePlayRewindAndRestart) {
    Tween t = ValueTo(8.f, 1.f);
    Steps(1);
    t.Pause();
    Steps(2);
    EXPECT_FLOAT_EQ(value, 2.f);
    EXPECT_FALSE(t.isPlaying());
    EXPECT_TRUE(t.isActive());
    t.Play();
    Steps(1);
    EXPECT_FLOAT_EQ(value, 4.f);
    t.Rewind();
    EXPECT_EQ(value, 0.f);
    Steps(1);
    EXPECT_EQ(value, 0.f);  // a rewound tween waits for Play
    t.Play();
    Steps(1);
    EXPECT_FLOAT_EQ(value, 2.f);
    // Unlike Rewind, Restart leaves the tween playing, so the next frame moves it without a call
    // to Play.
    t.Restart();
    EXPECT_EQ(value, 0.f);
    Steps(1);
    EXPECT_FLOAT_EQ(value, 2.f);
}

TEST_F(TweenControlTest, KillWithoutCompletingLeavesTheValueAndRunsNoCallbacks) {
    Tween t = Recorded(8.f, 1.f);
    Steps(1);
    t.Kill();
    Steps(4);
    EXPECT_FLOAT_EQ(value, 2.f);
    EXPECT_TRUE(events.empty());
    // The handle still answers, and killing again does nothing.
    EXPECT_TRUE(t.isSet());
    EXPECT_FALSE(t.isActive());
    EXPECT_FALSE(t.isPlaying());
    t.Kill(true);
    t.Restart();
    Steps(1);
    EXPECT_FLOAT_EQ(value, 2.f);
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenControlTest, KillWithCompletingJumpsToTheEndEvenBeforeTheFirstAdvance) {
    value = 1.f;
    Tween t = Recorded(8.f, 1.f);
    value = 3.f;  // taken as the start when the kill completes it
    t.Kill(true);
    EXPECT_EQ(value, 8.f);
    EXPECT_EQ(events,
              (std::vector<std::string>{"step " + std::to_string(8.f), "complete " + std::to_string(8.f)}));
    EXPECT_FALSE(t.isActive());

    // A relative tween needs that start to know its end.
    value = 3.f;
    ValueTo(2.f, 1.f).SetRelative().Kill(true);
    EXPECT_EQ(value, 5.f);
}

TEST_F(TweenControlTest, CompletingAnEndlessLoopKillsItWhereItIs) {
    Tween t = Recorded(8.f, 1.f).SetLoops(-1, LoopType::Yoyo);
    Steps(5);
    // The first pass has already logged its step; clearing the list leaves only what the kill
    // would add.
    events.clear();
    t.Kill(true);
    EXPECT_FALSE(t.isActive());
    // Five frames are 1.25 s, a quarter into the backward pass: 8 - 2 = 6.
    EXPECT_FLOAT_EQ(value, 6.f);
    Steps(2);
    EXPECT_FLOAT_EQ(value, 6.f);
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenControlTest, AKeptTweenStaysCompleteUntilRewound) {
    Tween t = ValueTo(8.f, 0.5f).SetAutoKill(false);
    Steps(2);
    EXPECT_TRUE(t.isActive());
    EXPECT_TRUE(t.isComplete());
    EXPECT_FALSE(t.isPlaying());
    t.Play();  // nothing: it has completed
    Steps(1);
    EXPECT_EQ(value, 8.f);
    t.Rewind();
    EXPECT_EQ(value, 0.f);
    EXPECT_FALSE(t.isComplete());
    t.Play();
    Steps(1);
    EXPECT_FLOAT_EQ(value, 4.f);
}

TEST_F(TweenControlTest, ACallbackMayRestartItsOwnTween) {
    int passes = 0;
    Tween t = ValueTo(8.f, 0.5f);
    t.OnComplete([&] {
        // The first two completions restart the tween from inside its own callback and the third
        // lets it end: three passes of two frames each.
        if (++passes < 3) t.Restart();
    });
    Steps(6);
    EXPECT_EQ(passes, 3);
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(value, 8.f);
}

TEST_F(TweenControlTest, SnappingRoundsToWholeUnits) {
    ValueTo(10.f, 1.f).SetSnapping().SetEase(Ease::OutQuad);
    for (int i = 0; i < 4; ++i) {
        Steps(1);
        // Unrounded, OutQuad would give 4.375 after the first frame, so a missing rounding step
        // shows at once.
        EXPECT_EQ(value, std::round(value));
    }
    EXPECT_EQ(value, 10.f);
}

TEST_F(TweenControlTest, AnEmptyHandleAnswersNoAndRefusesOptions) {
    Tween none;
    EXPECT_FALSE(none.isSet());
    EXPECT_FALSE(none.isActive());
    EXPECT_FALSE(none.isPlaying());
    none.Kill(true);
    none.Play();
    EXPECT_THROW(none.SetEase(Ease::Linear), std::logic_error);
}

}  // namespace
