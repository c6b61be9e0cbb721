#include <gtest/gtest.h>

#include "finale_fixture.h"

using namespace finale_test;

namespace {

using TwerkPowerTest = FinaleTest;

TEST_F(TwerkPowerTest, IncreasesStopAtTheMaximumAndAFullBarCelebratesOnceOneUnitBelowIt) {
    Load();
    f_.twerk->WinLineLoopsCount = 1;
    Frame();
    TwerkPowerController& twerk = *f_.twerk;
    EXPECT_FALSE(twerk.WinLine->enabled());
    std::vector<float> values;
    for (int i = 0; i < 4; ++i) {
        twerk.IncreaseTwerkPower(30);
        values.push_back(twerk.TwerkPowerSlider->value());
    }
    EXPECT_EQ(values, (std::vector<float>{30, 60, 90, 100}));
    Frame();
    EXPECT_FLOAT_EQ(twerk.TwerkPowerSlider->value(), 99.f);
    EXPECT_TRUE(twerk.WinLine->enabled());
    // Filled again later: no second celebration.
    Seconds(1, kFinaleFrame);
    twerk.SetTwerkPower(100);
    Frames(3, kFinaleFrame);
    EXPECT_FLOAT_EQ(twerk.TwerkPowerSlider->value(), 100.f);
    EXPECT_FALSE(twerk.WinLine->enabled());
    twerk.DecreaseTwerkPower(250);
    EXPECT_FLOAT_EQ(twerk.TwerkPowerSlider->value(), 0.f);
}

// A bar with no room celebrates on its first frame; one narrower than a unit, once filled,
// drops to its minimum.
TEST_F(TwerkPowerTest, ABarWithoutRoomCelebratesAtOnceAndANarrowOneDropsToItsMinimum) {
    struct Case {
        float min, max, fill, after;
    };
    for (Case c : {Case{100, 100, 0, 100}, Case{120, 100, 0, 120}, Case{10, 10.5f, 10.5f, 10}}) {
        Load();
        f_.twerk->MinTwerkPower = c.min;
        f_.twerk->MaxTwerkPower = c.max;
        Frame();
        f_.twerk->IncreaseTwerkPower(c.fill);
        Frame();
        EXPECT_TRUE(f_.twerk->WinLine->enabled()) << c.min << ".." << c.max;
        EXPECT_FLOAT_EQ(f_.twerk->TwerkPowerSlider->value(), c.after) << c.min << ".." << c.max;
    }
}

// One pass of the blink ends large and red; two end where they began, small and blue.
TEST_F(TwerkPowerTest, TheBlinkLastsThreeTenthsPerLoopAndEndsAsItsLoopCountSays) {
    struct Case {
        int loops;
        double seconds;
        float scale;
        Color color;
    };
    for (Case c : {Case{1, 0.3, 1.5f, Color(1, 0, 0, 1)}, Case{2, 0.6, 1.f, Color(0, 0, 1, 1)}}) {
        Load();
        f_.twerk->WinLineLoopsCount = c.loops;
        Frame();
        f_.twerk->SetTwerkPower(100);
        Frame();
        ASSERT_TRUE(f_.twerk->WinLine->enabled());
        Seconds(c.seconds - 2 * kFinaleFrame, kFinaleFrame);
        EXPECT_TRUE(f_.twerk->WinLine->enabled()) << c.loops;
        Seconds(3 * kFinaleFrame, kFinaleFrame);
        EXPECT_FALSE(f_.twerk->WinLine->enabled()) << c.loops;
        EXPECT_NEAR(f_.twerk->WinLine->transform().localScale().x, c.scale, 1e-4) << c.loops;
        const Color color = f_.twerk->WinLine->color();
        EXPECT_NEAR(color.r, c.color.r, 1e-4) << c.loops;
        EXPECT_NEAR(color.b, c.color.b, 1e-4) << c.loops;
    }
}

}  // namespace

namespace {

// The scene's binding: each drawn move that finishes its first pass fills the bar a step.
TEST_F(TwerkPowerTest, EveryFinishedFirstPassOfADrawnMoveAddsPowerToTheBar) {
    Load(2);
    auto feeder = f_.fatGuy->AddComponent<DanceTwerkFeeder>();
    feeder->orbs = f_.orbs;
    feeder->twerkPowerController = f_.twerk;
    feeder->powerPerMove = 15;
    Frame();
    f_.orbs[0]->PositionsHistory = {{0, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    f_.orbs[0]->LoopThenSwitchThenLoopFurther(0.25f);
    f_.orbs[1]->OnLoopsEnd.Raise();
    EXPECT_FLOAT_EQ(f_.twerk->TwerkPowerSlider->value(), 15.f);
    Seconds(1, kFinaleFrame);  // the loop that follows the first pass adds nothing more
    EXPECT_FLOAT_EQ(f_.twerk->TwerkPowerSlider->value(), 30.f);
}

}  // namespace
