/*
 * Builds sequences and checks how they place, ease, loop and control the tweens they hold. Once
 * added, a tween no longer runs on its own: the sequence turns its own eased and looped time into
 * a position on its timeline and passes that down, through nested sequences too. Everything has to
 * be put together before the first frame, since tweens and sequences that have already run are
 * refused. The helper's tweens are linear, so x and y show directly how far each has got.
 */
#include "engine/tween/sequence.h"

#include <gtest/gtest.h>

#include "engine/tween/color_tweens.h"
#include "engine/tween/scale_tweens.h"
#include "tween_fixture.h"

using namespace engine;

namespace {

class SequenceTest : public tween_testing::TweenTest {
protected:
    // The lambdas hold the float by reference, so it has to outlive the tween.
    Tween Linear(float& target, float end, float duration) {
        return TweenTo([&target] { return target; }, [&target](float v) { target = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    float x = 0, y = 0;
};

TEST_F(SequenceTest, AppendRunsAfterAndJoinRunsWithThePreviousTween) {
    Sequence s = NewSequence();
    // Join starts together with the tween before it: x runs from 0 to 1 s, y from 0 to 0.5 s, and
    // the third tween from 1 to 2 s.
    s.Append(Linear(x, 1.f, 1.f)).Join(Linear(y, 1.f, 0.5f)).Append(Linear(x, 3.f, 1.f));
    s.OnComplete([&] { events.push_back("done"); });
    EXPECT_EQ(s.duration(), 2.f);
    Steps(2);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(y, 1.f);
    x = 1.5f;  // the third tween takes its start value when the sequence reaches it...
    Steps(2);
    EXPECT_EQ(x, 1.f);  // ...which is where the first one leaves it at 1 s
    Steps(2);
    // Half way through the third tween, which started from 1: 1 + (3 - 1) * 0.5 = 2.
    EXPECT_FLOAT_EQ(x, 2.f);
    Steps(2);
    EXPECT_EQ(x, 3.f);
    EXPECT_EQ(events, std::vector<std::string>{"done"});
    EXPECT_FALSE(s.isActive());
}

TEST_F(SequenceTest, InsertPlacesATweenAtATimeAndIntervalsLeaveGaps) {
    Sequence s = NewSequence();
    // The gap puts x at 0.5 to 1 s. Insert takes an absolute time, so y runs from 0.25 to 0.5 s,
    // inside the gap, and does not lengthen the sequence.
    s.AppendInterval(0.5f).Append(Linear(x, 1.f, 0.5f)).Insert(0.25f, Linear(y, 1.f, 0.25f));
    EXPECT_EQ(s.duration(), 1.f);
    Steps(1);
    EXPECT_EQ(x, 0.f);
    EXPECT_EQ(y, 0.f);
    Steps(1);
    EXPECT_EQ(y, 1.f);
    Steps(1);
    EXPECT_FLOAT_EQ(x, 0.5f);
}

TEST_F(SequenceTest, ASequenceEasesItsOwnTimeline) {
    Sequence s = NewSequence();
    s.Append(Linear(x, 4.f, 1.f)).SetEase(Ease::InQuad);
    Steps(2);
    // Half of the time is eased to a quarter of the timeline, and a quarter of the way to 4 is 1.
    EXPECT_FLOAT_EQ(x, 1.f);
}

TEST_F(SequenceTest, YoyoSequencesPlayBackwardsSoEvenLoopCountsEndAtTheStart) {
    // The win-line blink: grow 1 to 1.5 in 0.3 s, joined by blue to red three times in 0.1 s
    // steps; the sequence loops yoyo.
    struct Label {
        Color color{0, 0, 1, 1};
        Vector3 localScale{1, 1, 1};
    };
    struct Case {
        int loops;
        float scale;
        Color color;
    };
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    for (const Case& c : {Case{1, 1.5f, red}, Case{2, 1.f, blue}, Case{3, 1.5f, red}}) {
        SCOPED_TRACE(c.loops);
        Label label;
        bool hidden = false;
        Sequence s = NewSequence();
        s.Append(TweenLocalScale(label, 1.5f, 0.3f).SetEase(Ease::InQuad).SetLoops(1, LoopType::Yoyo));
        // Three yoyo passes of 0.1 s fill the same 0.3 s as the scale tween and end on red. Played
        // backwards by the sequence, they have to end on blue again.
        s.Join(TweenColor(label, red, 0.1f).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo));
        s.SetEase(Ease::Linear).SetLoops(c.loops, LoopType::Yoyo).OnComplete([&] { hidden = true; });
        Frames(18 * c.loops);  // 0.3 s per pass at 1/60 s
        EXPECT_TRUE(hidden);
        EXPECT_EQ(label.localScale, Vector3(c.scale));
        EXPECT_EQ(label.color, c.color);
    }
}

TEST_F(SequenceTest, RestartLoopsRewindWhatTheSequenceHoldsAndTheirCallbacksFireEachPass) {
    int innerDone = 0, outerSteps = 0;
    Sequence inner = NewSequence();
    inner.Append(Linear(x, 1.f, 0.5f).OnComplete([&] { ++innerDone; }));
    Sequence outer = NewSequence();
    outer.Append(inner).Append(Linear(y, 1.f, 0.5f)).SetLoops(3).OnStepComplete([&] { ++outerSteps; });
    Steps(5);  // 1.25 s: second pass, a quarter in
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.f);  // rewound with the pass
    EXPECT_EQ(innerDone, 1);
    // Twelve frames in all make 3 s, which is three passes of 1 s.
    Steps(7);
    EXPECT_EQ(innerDone, 3);
    EXPECT_EQ(outerSteps, 3);
    EXPECT_EQ(x, 1.f);
    EXPECT_EQ(y, 1.f);
}

TEST_F(SequenceTest, TweensInASequenceAreDrivenByItAlone) {
    Tween held = Linear(x, 1.f, 1.f);
    Sequence s = NewSequence();
    s.Append(held).SetLoops(2, LoopType::Yoyo);
    // Changing a held tween directly would upset the times the sequence has laid out, so these
    // calls throw. Its playing and active states follow the sequence instead.
    EXPECT_THROW(held.Pause(), std::logic_error);
    EXPECT_THROW(held.Kill(), std::logic_error);
    EXPECT_THROW(held.SetLoops(3), std::logic_error);
    EXPECT_TRUE(held.isPlaying());
    s.Pause();
    EXPECT_FALSE(held.isPlaying());
    s.Kill();
    EXPECT_FALSE(held.isActive());
}

TEST_F(SequenceTest, AddingWhatASequenceCannotHoldIsAnError) {
    Tween ran = Linear(x, 1.f, 1.f);
    Sequence started = NewSequence();
    started.AppendInterval(1.f);
    // This frame starts both ran and started; what is made below has not run yet.
    Steps(1);
    Sequence s = NewSequence();
    Tween inOther = Linear(y, 1.f, 1.f);
    NewSequence().Append(inOther);
    Tween dead = Linear(y, 1.f, 1.f);
    dead.Kill();
    EXPECT_THROW(s.Append(ran), std::logic_error);
    EXPECT_THROW(started.Append(Linear(y, 1.f, 1.f)), std::logic_error);
    // An endless tween has no end, so nothing could be placed after it.
    EXPECT_THROW(s.Append(Linear(y, 1.f, 1.f).SetLoops(-1)), std::logic_error);
    EXPECT_THROW(s.Append(inOther), std::logic_error);
    EXPECT_THROW(s.Append(dead), std::logic_error);
    EXPECT_THROW(s.Append(s), std::logic_error);
    EXPECT_THROW(s.Append(Tween()), std::logic_error);
    Sequence outer = NewSequence();
    outer.Append(s);
    // s already sits inside outer, so adding outer to it would make each contain the other.
    EXPECT_THROW(s.Append(outer), std::logic_error);
    EXPECT_THROW(s.SetLoops(-1), std::logic_error);
    // std::invalid_argument derives from std::logic_error, so this check is narrower than the ones
    // above.
    EXPECT_THROW(s.Insert(-1.f, Linear(y, 1.f, 1.f)), std::invalid_argument);
}

}  // namespace
