#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/core/time.h"
#include "tween_fixture.h"

using namespace engine;

namespace {

class TweenTimingTest : public tween_testing::TweenTest {};

TEST_F(TweenTimingTest, FirstAdvanceIsNextFrameAndTakesTheStartValueThen) {
    // Made during frame F by an update callback: not moved in F, starts in F+1 from
    // whatever the value is by then.
    struct Maker : Component {
        std::function<void()> make;
        void Update() override {
            if (make) std::exchange(make, nullptr)();
        }
    };
    LoadScene([&](Scene&) {
        GameObject::Create("M")->AddComponent<Maker>()->make = [this] { ValueTo(10.f, 1.f); };
    });
    Steps(1);
    EXPECT_EQ(value, 0.f);
    value = 2.f;  // the start value is read on the first advance, so this is where it starts
    Steps(1);
    EXPECT_FLOAT_EQ(value, 4.f);  // 2 + 8 * 0.25
    Steps(3);
    EXPECT_EQ(value, 10.f);
}

TEST_F(TweenTimingTest, TheFrameThatReachesTheEndSetsTheExactEndThenStepCompleteThenComplete) {
    value = 0.1f;
    Tween t = ValueTo(0.7f, 0.5f);
    t.OnStepComplete([&] { events.push_back("step " + std::to_string(value)); });
    t.OnComplete([&] { events.push_back("complete " + std::to_string(value)); });
    Frames(29);  // 1/60 s frames: 0.4833 s
    EXPECT_TRUE(events.empty());
    EXPECT_LT(value, 0.7f);
    Frames(1);
    EXPECT_EQ(value, 0.7f);
    EXPECT_EQ(events,
              (std::vector<std::string>{"step " + std::to_string(0.7f), "complete " + std::to_string(0.7f)}));
    EXPECT_FALSE(t.isActive());
    EXPECT_TRUE(t.isComplete());
}

TEST_F(TweenTimingTest, TweensAdvanceInCreationOrderSoTheLaterOneShowsOnASharedValue) {
    // As a marker's appear tween (held at 3) and its pulse (3 to 2) do.
    value = 3.f;
    ValueTo(3.f, 1.f).SetEase(Ease::InElastic);
    ValueTo(2.f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    Steps(1);
    EXPECT_FLOAT_EQ(value, 2.5f);
    Steps(1);
    EXPECT_FLOAT_EQ(value, 2.f);
    Steps(1);
    EXPECT_FLOAT_EQ(value, 2.5f);
}

TEST_F(TweenTimingTest, ScaledTweensFollowTheTimeScaleAndUnscaledOnesDoNot) {
    struct Case {
        float timeScale;
        bool unscaled;
        float expected;  // after 0.25 s of frames, for 0..8 over 1 s
    };
    const Case cases[] = {
        {1.f, false, 2.f}, {0.f, false, 0.f}, {0.f, true, 2.f}, {2.f, false, 4.f}, {2.f, true, 2.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << (c.unscaled ? " unscaled" : " scaled"));
        value = 0;
        Time::SetTimeScale(c.timeScale);
        Tween t = ValueTo(8.f, 1.f).SetUnscaledTime(c.unscaled);
        Steps(1);
        EXPECT_FLOAT_EQ(value, c.expected);
        t.Kill();
    }
}

TEST_F(TweenTimingTest, DelayWaitsBeforeTakingTheStartValueAndCarriesItsOvershoot) {
    Tween t = ValueTo(8.f, 1.f).SetDelay(0.375f);
    Steps(1);  // 0.25 s: still waiting
    EXPECT_EQ(value, 0.f);
    EXPECT_TRUE(t.isPlaying());
    value = 4.f;
    Steps(1);  // 0.5 s: 0.125 s into the tween, from 4
    EXPECT_FLOAT_EQ(value, 4.5f);
    Steps(4);
    EXPECT_EQ(value, 8.f);
    EXPECT_FALSE(t.isActive());
}

TEST_F(TweenTimingTest, ZeroDurationTweensLandOnTheirFirstAdvance) {
    value = 1.f;
    Tween t = ValueTo(0.f, 0.f).OnComplete([&] { events.push_back("done"); });
    EXPECT_EQ(value, 1.f);
    Frames(1);
    EXPECT_EQ(value, 0.f);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(TweenTimingTest, BadTimingIsRefused) {
    EXPECT_THROW(ValueTo(1.f, -1.f), std::invalid_argument);
    EXPECT_THROW(ValueTo(1.f, std::nanf("")), std::invalid_argument);
    EXPECT_THROW(ValueTo(1.f, 1.f).SetDelay(-0.5f), std::invalid_argument);
    EXPECT_THROW(ValueTo(1.f, 1.f).SetLoops(-2), std::invalid_argument);
}

}  // namespace
