/*
 * Checks the easing functions as plain calls, then the default ease through running tweens. One
 * table holds an expected midpoint for each ease, and a single loop tests both ends, the midpoint
 * and the clamping for every row. The last test needs the tween fixture because the default ease
 * belongs to the current TweenManager.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/tween_manager.h"
#include "tween_fixture.h"

using namespace engine;

namespace {

struct EaseCase {
    Ease ease;
    float atHalf;  // the curve's value at progress 0.5, which tells the curves apart
};

// The power curves follow from 0.5: InCubic is 0.5 cubed, 0.125, and OutCubic mirrors it as 1 -
// 0.125 = 0.875. Back and Elastic go below 0 or above 1 on the way.
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f},
    {Ease::InSine, 1.f - std::sqrt(0.5f)},
    {Ease::OutSine, std::sqrt(0.5f)},
    {Ease::InOutSine, 0.5f},
    {Ease::InQuad, 0.25f},
    {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},
    {Ease::InCubic, 0.125f},
    {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},
    {Ease::InQuart, 0.0625f},
    {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},
    {Ease::InQuint, 0.03125f},
    {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},
    {Ease::InExpo, 0.03125f},
    {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},
    {Ease::InCirc, 1.f - std::sqrt(0.75f)},
    {Ease::OutCirc, std::sqrt(0.75f)},
    {Ease::InOutCirc, 0.5f},
    {Ease::InBack, -0.0876975f},
    {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},
    {Ease::InElastic, -0.015625f},
    {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f},
    {Ease::InBounce, 0.234375f},
    {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},
};

TEST(EaseTest, EveryEaseStartsAndEndsExactlyAndFollowsItsCurve) {
    // An ease added to the engine without a row here makes the sizes differ and stops the test
    // before the loop.
    ASSERT_EQ(std::size(kCases), AllEases().size());
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        // The ends are compared without tolerance because a finished tween has to land exactly on
        // its end value.
        EXPECT_EQ(EvaluateEase(c.ease, 0.f), 0.f);
        EXPECT_EQ(EvaluateEase(c.ease, 1.f), 1.f);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.atHalf, 1e-4f);
        // Progress outside the pass is clamped to its ends.
        EXPECT_EQ(EvaluateEase(c.ease, -0.5f), 0.f);
        EXPECT_EQ(EvaluateEase(c.ease, 1.5f), 1.f);
    }
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesAreRefused) {
    for (Ease e : AllEases()) EXPECT_EQ(EaseFromName(EaseName(e)), e);
    EXPECT_EQ(EaseFromName("InOutQuart"), Ease::InOutQuart);
    try {
        EaseFromName("InOutWobble");
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("InOutWobble"), std::string::npos);
    }
}

class DefaultEaseTest : public tween_testing::TweenTest {};

TEST_F(DefaultEaseTest, TweensWithoutAnEaseUseTheContextDefaultWhichStartsAsOutQuad) {
    EXPECT_EQ(TweenManager::Current().defaultEase, Ease::OutQuad);
    TweenTo([this] { return value; }, [this](float v) { value = v; }, 8.f, 1.f);
    // Changed before any frame has run, yet the first tween keeps OutQuad: the default is taken
    // when a tween is made. Half way, OutQuad gives 8 * 0.75 = 6 and InQuad 8 * 0.25 = 2.
    TweenManager::Current().defaultEase = Ease::InQuad;
    float other = 0;
    TweenTo([&] { return other; }, [&](float v) { other = v; }, 8.f, 1.f);
    Steps(2);  // half way
    EXPECT_FLOAT_EQ(value, 6.f);
    EXPECT_FLOAT_EQ(other, 2.f);
}

}  // namespace
