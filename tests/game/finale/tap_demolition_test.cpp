#include <gtest/gtest.h>

#include "finale_fixture.h"

using namespace finale_test;

namespace {

using TapDemolitionTest = FinaleTest;

// 10 per tap from 0 to 100: each threshold shows on the frame after the tap that crossed it,
// and the tenth tap starts the victory on the frame after it.
TEST_F(TapDemolitionTest, ThresholdsAndTheVictoryShowOnTheFrameAfterTheTap) {
    Load();
    Frame();
    Operate();
    EXPECT_TRUE(f_.tap->TapPowerSlider->gameObject().activeSelf());
    struct Seen {
        bool ps1, ps2, victory;
    };
    std::vector<Seen> seen;
    for (int tap = 1; tap <= 10; ++tap) {
        TapFrame();
        EXPECT_FLOAT_EQ(Power(), 10.f * static_cast<float>(tap));
        EXPECT_FALSE(f_.speedUpper->isVictory) << "on the frame of tap " << tap;
        Frame();
        seen.push_back({f_.ps1->isPlaying(), f_.ps2->isPlaying(), f_.speedUpper->isVictory});
    }
    for (int tap = 1; tap <= 10; ++tap) {
        const Seen& s = seen[static_cast<std::size_t>(tap - 1)];
        EXPECT_EQ(s.ps1, tap >= 3) << tap;  // 20 is not above 20 %
        EXPECT_EQ(s.ps2, tap >= 6) << tap;
        EXPECT_EQ(s.victory, tap == 10) << tap;
    }
}

TEST_F(TapDemolitionTest, AMinimumAboveTwentyPercentPlaysTheFirstGroupFromTheFirstFrame) {
    Load();
    f_.tap->MinPower = 30;
    Frame();
    Operate();
    Frame();
    EXPECT_TRUE(f_.ps1->isPlaying());
    EXPECT_FALSE(f_.ps2->isPlaying());
}

// The tap step of the speed-up runs before its slow-down step in the same frame.
TEST_F(TapDemolitionTest, ATapRaisesTheTimeScaleAndTheSameFrameSinksItAgain) {
    Load();
    Frame();
    Operate();
    TapFrame();
    EXPECT_FLOAT_EQ(f_.speedUpper->TimeScale, 1.5f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.375f);
}

TEST_F(TapDemolitionTest, ZoomStaysWithinItsBoundsAndTheShakeLastsWhileThePointerIsHeld) {
    Load();
    Frame();
    Operate();
    Frames(5, kFinaleFrame);
    EXPECT_FLOAT_EQ(f_.vcam3->lens.fieldOfView, 60.f);  // at MaxFOV without taps
    f_.tap->AddOnTap = 0;                               // taps that never finish the bar
    Press();
    Frame();
    EXPECT_FLOAT_EQ(f_.vcam3->lens.fieldOfView, 57.f);  // the zoom-out is held at MaxFOV first
    Frame();
    EXPECT_FLOAT_EQ(f_.vcam3->lens.fieldOfView, 57.5f);  // +0.5 per frame
    Frames(3, kFinaleFrame);
    EXPECT_FLOAT_EQ(f_.noise->amplitudeGain, 2.f);  // still held
    Release();
    Frame();
    EXPECT_FLOAT_EQ(f_.noise->amplitudeGain, 0.f);
    for (int i = 0; i < 20; ++i) TapFrame();
    EXPECT_FLOAT_EQ(f_.vcam3->lens.fieldOfView, 40.f);
    // Pressed and released within one frame: 2, then 0 in that frame.
    Press();
    Release();
    Frame();
    EXPECT_FLOAT_EQ(f_.noise->amplitudeGain, 0.f);
}

TEST_F(TapDemolitionTest, TheVictoryRunsOnceAndPublishesTheWin2000MsOfGameTimeLater) {
    Load();
    Frame();
    Operate();
    for (int tap = 0; tap < 10; ++tap) TapFrame();
    Frame();
    ASSERT_TRUE(f_.speedUpper->isVictory);
    const double start = Time::timeAsDouble();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    EXPECT_EQ(f_.cameras[2]->priority(), kCameraCounter + 1);
    EXPECT_TRUE(f_.bigBoom->isPlaying());
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(f_.widgets->GetChild(i).gameObject().activeSelf(), i < 7) << "widget " << i;
    EXPECT_FLOAT_EQ(f_.tap->TapPowerSlider->minValue(), 98.f);

    // Taps go on moving power, zoom and shake, never the time scale.
    f_.tap->TapPowerSlider->SetValue(98.f);
    const float fov = f_.vcam3->lens.fieldOfView;
    Press();
    Frame();
    EXPECT_FLOAT_EQ(Power(), 100.f);
    EXPECT_FLOAT_EQ(f_.noise->amplitudeGain, 2.f);
    EXPECT_FLOAT_EQ(f_.vcam3->lens.fieldOfView, std::max(40.f, fov + 0.5f - 3.f));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    Release();

    Seconds(7.9, kFinaleFrame);  // 1975 ms of game time at a quarter speed
    EXPECT_EQ(wins_, 0);
    Seconds(1, kFinaleFrame);
    EXPECT_EQ(wins_, 1);
    EXPECT_NEAR(wonAt_ - start, 2.0, 0.25 * kFinaleFrame + 1e-6);
    Seconds(10, kFinaleFrame);
    EXPECT_EQ(wins_, 1);
    EXPECT_EQ(log_.Count(LogLevel::Info, "Tap demolition: victory"), 1);
}

TEST_F(TapDemolitionTest, WithoutTheExplosionTheVictoryStopsThereAndNoWinIsPublished) {
    Load();
    f_.bigBoom->gameObject().SetActive(false);
    Frame();
    Operate();
    for (int tap = 0; tap < 10; ++tap) TapFrame();
    Seconds(12, kFinaleFrame);
    EXPECT_TRUE(f_.speedUpper->isVictory);
    EXPECT_EQ(f_.cameras[2]->priority(), kCameraCounter + 1);
    EXPECT_EQ(wins_, 0);
    EXPECT_TRUE(f_.widgets->GetChild(7).gameObject().activeSelf());
    EXPECT_EQ(log_.Count(LogLevel::Error, "BigBoom"), 1);
}

}  // namespace
