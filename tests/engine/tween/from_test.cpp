/*
 * Tests tweens that jump to a start value at once instead of beginning where the property stands.
 * Without a start value, From swaps the ends: the tween's end becomes its start, and the value
 * held before the call becomes its end. With a start value, the tween keeps its own end.
 */
#include <gtest/gtest.h>

#include "engine/tween/path_tweens.h"
#include "engine/tween/scale_tweens.h"
#include "tween_fixture.h"

using namespace engine;

namespace {

class FromTweenTest : public tween_testing::TweenTest {};

TEST_F(FromTweenTest, FromJumpsToTheGivenValueAtOnceAndRunsBackToTheCurrentOne) {
    struct Case {
        bool relative;
        float jumpTo;
    };
    for (const Case& c : {Case{false, 2.f}, Case{true, 7.f}}) {
        SCOPED_TRACE(c.relative ? "relative" : "absolute");
        value = 5.f;
        // Relative counts the end from the current 5, so that case jumps to 5 + 2 = 7. Both cases
        // run back to 5 and pass 3.5 or 6 half way.
        ValueTo(2.f, 1.f).From(c.relative);
        EXPECT_EQ(value, c.jumpTo);  // before any frame
        Steps(2);
        EXPECT_FLOAT_EQ(value, (c.jumpTo + 5.f) / 2);
        Steps(2);
        EXPECT_EQ(value, 5.f);
    }
}

TEST_F(FromTweenTest, FromAStartValueRunsToTheTweensOwnEnd) {
    // A speaker's squash: scale X to 0.9 x0 starting from 1.1 x0, then back by yoyo.
    LoadScene([](Scene&) { GameObject::Create("Speaker")->transform().SetLocalScale({2, 4, 2}); });
    Transform& t = GameObject::Find("Speaker")->transform();
    Tween squash =
        TweenLocalScaleX(t, 1.8f, 1.f).SetEase(Ease::Linear).From(2.2f).SetLoops(2, LoopType::Yoyo);
    EXPECT_FLOAT_EQ(t.localScale().x, 2.2f);
    Steps(4);
    EXPECT_FLOAT_EQ(t.localScale().x, 1.8f);
    Steps(4);
    EXPECT_FLOAT_EQ(t.localScale().x, 2.2f);
    EXPECT_EQ(t.localScale().y, 4.f);

    value = 10.f;
    // The second argument makes the start relative: 10 - 4 = 6.
    ValueTo(1.f, 1.f).From(-4.f, true);
    EXPECT_EQ(value, 6.f);
}

TEST_F(FromTweenTest, AYoyoFromTweenWithEvenLoopsEndsOnTheFromValue) {
    // The tap hint: jumps to the shrunk scale, bounces back to its own, four passes.
    value = 1.f;
    // Each pass lasts one 0.25 s frame, so the frames end on 1, 0.5, 1 and 0.5.
    Tween bounce = ValueTo(0.5f, 0.25f).From().SetLoops(4, LoopType::Yoyo).SetUnscaledTime();
    Steps(1);
    EXPECT_EQ(value, 1.f);
    Steps(3);
    EXPECT_EQ(value, 0.5f);
    EXPECT_FALSE(bounce.isActive());
}

TEST_F(FromTweenTest, MisusedFromIsAnError) {
    Tween started = ValueTo(1.f, 1.f);
    // One frame is enough to fix the tween's start, after which From is refused.
    Steps(1);
    EXPECT_THROW(started.From(), std::logic_error);
    EXPECT_THROW(ValueTo(1.f, 1.f).From(Vector3(1, 2, 3)), std::invalid_argument);
    LoadScene([](Scene&) { GameObject::Create("P"); });
    EXPECT_THROW(TweenPath(GameObject::Find("P")->transform(), {{1, 0, 0}}, 1.f).From(), std::logic_error);
}

}  // namespace
