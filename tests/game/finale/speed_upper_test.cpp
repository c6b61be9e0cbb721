/*
 * Tests how taps and passing frames move the global time scale through SpeedUpper. SetUp starts
 * the component and calls IncreaseTimeScale, so each test begins at a time scale of 1 with taps
 * already counting.
 */
#include "game/finale/speed_upper.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

class SpeedUpperTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        LoadScene([&](Scene&) {
            speedUpper_ = GameObject::Create("FatGuy")->AddComponent<SpeedUpper>();
            speedUpper_->speedUp = 0.5f;
            speedUpper_->slowDown = 0.125f;
        });
        // The component needs this frame to start before IncreaseTimeScale is called.
        Frames(1);
        speedUpper_->IncreaseTimeScale();
    }
    void TapFrame() {
        Input::Inject({RawInputEvent::Kind::PointerDown, {100, 100}});
        Frames(1);
        Input::Inject({RawInputEvent::Kind::PointerUp, {100, 100}});
    }
    Ref<SpeedUpper> speedUpper_;
};

// The tap step runs before the slow-down step in the same frame; the slow-down is per frame.
TEST_F(SpeedUpperTest, ATapAddsSpeedUpAndEachFrameTakesSlowDownOffDownToOne) {
    // 1 + 0.5 - 0.125 = 1.375. The TimeScale field still holds 1.5, the value from before the
    // slow-down.
    TapFrame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.375f);
    EXPECT_FLOAT_EQ(speedUpper_->TimeScale, 1.5f);
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        seen.push_back(Time::timeScale());
    }
    // Exact comparison works because multiples of 1/8 have no rounding error. The last entry shows
    // the floor at 1.
    EXPECT_EQ(seen, (std::vector<float>{1.25f, 1.125f, 1.f, 1.f}));
}

TEST_F(SpeedUpperTest, ATimeScaleBelowOneIsRaisedToOneOnTheNextFrame) {
    Time::SetTimeScale(0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
}

TEST_F(SpeedUpperTest, AfterVictoryTheTimeScaleIsLeftAlone) {
    TapFrame();
    speedUpper_->isVictory = true;
    Frames(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.375f);
    TapFrame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.375f);
    // Before the victory a value below 1 would be raised on the next frame; now it stays.
    Time::SetTimeScale(0.25f);
    Frames(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
}

}  // namespace
