#include <gtest/gtest.h>

#include "tween_fixture.h"

using namespace engine;

namespace {

class TweenLoopsTest : public tween_testing::TweenTest {};

TEST_F(TweenLoopsTest, ValueAfterSomeLoopsAndAtTheEndByLoopType) {
    struct Case {
        LoopType type;
        int loops;
        float at1_25;  // 1.25 s in, for 0..8 over 1 s per pass
        float atEnd;
    };
    const Case cases[] = {
        {LoopType::Restart, 3, 2.f, 8.f},
        {LoopType::Yoyo, 2, 6.f, 0.f},  // the second pass plays backwards
        {LoopType::Yoyo, 3, 6.f, 8.f},
        {LoopType::Incremental, 3, 10.f, 24.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " x" << c.loops);
        value = 0;
        int steps = 0;
        Tween t = ValueTo(8.f, 1.f).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
        Steps(5);
        EXPECT_FLOAT_EQ(value, c.at1_25);
        EXPECT_EQ(t.completedLoops(), 1);
        Steps(4 * c.loops);
        EXPECT_EQ(value, c.atEnd);
        EXPECT_EQ(steps, c.loops);
        EXPECT_FALSE(t.isActive());
    }
}

TEST_F(TweenLoopsTest, OvershootPastALoopEndCarriesIntoTheNextPass) {
    int steps = 0;
    // One 0.75 s frame would be clamped; three 0.3125 s frames reach 0.9375 s of a 0.5 s pass.
    ValueTo(8.f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
    Steps(3, 0.3125);
    EXPECT_FLOAT_EQ(value, 1.f);  // 0.4375 s into the backward pass
    EXPECT_EQ(steps, 1);
}

TEST_F(TweenLoopsTest, EndlessYoyoCountsEveryPassAndNeverCompletes) {
    int steps = 0;
    bool completed = false;
    Tween t = ValueTo(2.f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    t.OnStepComplete([&] { ++steps; }).OnComplete([&] { completed = true; });
    Steps(14);  // 3.5 s: seven passes
    EXPECT_EQ(steps, 7);
    EXPECT_EQ(t.completedLoops(), 7);
    EXPECT_FLOAT_EQ(value, 2.f);  // the seventh pass went up
    EXPECT_FALSE(completed);
    EXPECT_TRUE(t.isPlaying());
}

TEST_F(TweenLoopsTest, AFrameSpanningSeveralPassesFiresEachStepComplete) {
    int steps = 0;
    ValueTo(8.f, 0.0625f).SetLoops(-1).OnStepComplete([&] { ++steps; });
    Steps(1);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(value, 0.f);  // exactly at the start of the fifth pass
}

// A running tween whose timing or time changes between frames follows the change on the
// very next frame, whichever pass it was in.
TEST_F(TweenLoopsTest, ATimingChangeBetweenFramesIsFollowedNextFrame) {
    struct Case {
        const char* name;
        void (*change)(const Tween&);
        float next;  // the value one 0.25 s frame after the change
        bool active;
    };
    const Case cases[] = {
        {"fewer loops end the tween", [](const Tween& t) { Tween(t).SetLoops(1); }, 8.f, false},
        {"more loops go on", [](const Tween& t) { Tween(t).SetLoops(4); }, 4.f, true},
        {"a longer delay moves back a pass", [](const Tween& t) { Tween(t).SetDelay(1.f); }, 4.f, true},
        {"a rewind starts over",
         [](const Tween& t) {
             t.Rewind();
             t.Play();
         },
         2.f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        Tween t = ValueTo(8.f, 1.f).SetLoops(3);
        Steps(5);  // 1.25 s: inside the second pass
        ASSERT_FLOAT_EQ(value, 2.f);
        c.change(t);
        Steps(1);
        EXPECT_FLOAT_EQ(value, c.next);
        EXPECT_EQ(t.isActive(), c.active);
        t.Kill();
    }
}

}  // namespace
