/*
 * Measures camera shake as the gap between the main camera and the virtual camera that carries the
 * noise. The noise goes into the state shown by the brain and leaves the virtual camera's own
 * transform alone, so that transform serves as the resting pose. The tests cover the size and
 * smoothness of the shake, its clock and its seed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "camera_fixture.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

class CameraNoiseTest : public camera_testing::CameraFixture {
protected:
    // With a blend time of zero no blend can add to the gap, so what Offset and Turn measure comes
    // from the noise alone.
    void SetUp() override {
        brain->defaultBlendTime = 0.f;
        vcam = MakeVcam("CM vcam4.5", 10, {1, 2, 3}, 30.f);
        noise = vcam->gameObject().AddComponent<CameraNoise>();
        noise->positionAmplitude = {0.2f, 0.2f, 0.2f};
        noise->rotationAmplitude = {2.f, 2.f, 2.f};
    }
    // Offsets of the main camera from the virtual camera's own pose.
    float Offset() const { return glm::length(cameraPosition() - vcam->transform().position()); }
    float Turn() const { return AngleTo(vcam->transform().rotation()); }

    Ref<VirtualCamera> vcam;
    Ref<CameraNoise> noise;
};

TEST_F(CameraNoiseTest, AmplitudeZeroIsStillAndAboveZeroShakesSmoothlyWithinTheAmplitude) {
    noise->amplitudeGain = 0.f;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        // Equality is exact on purpose: a gain of zero must add nothing, not merely something
        // tiny.
        ASSERT_EQ(cameraPosition(), vcam->transform().position()) << "frame " << i;
    }
    noise->amplitudeGain = 2.f;  // as a held tap does
    // Each axis may reach its amplitude times the gain, 0.2 * 2 = 0.4, so the longest possible
    // offset is 0.4 * sqrt(3), about 0.69.
    const float maxOffset = 2.f * glm::length(noise->positionAmplitude);
    float largest = 0.f, largestTurn = 0.f;
    Vector3 previous = cameraPosition();
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        largest = std::max(largest, Offset());
        largestTurn = std::max(largestTurn, Turn());
        EXPECT_LE(Offset(), maxOffset + 1e-5f);
        // Smooth: no frame jumps by more than a small share of the range.
        EXPECT_LT(glm::length(cameraPosition() - previous), 0.25f * maxOffset) << "frame " << i;
        previous = cameraPosition();
    }
    // The upper limits alone would also pass for a noise that does nothing, so the shake must
    // reach a minimum size as well.
    EXPECT_GT(largest, 0.1f * maxOffset);
    EXPECT_GT(largestTurn, 0.2f);
    // Three axes of 2 degrees at gain 2 give at most 4 * sqrt(3), about 6.93 degrees; the 0.1 is
    // slack.
    EXPECT_LE(largestTurn, 2.f * std::sqrt(3.f) * 2.f + 0.1f);
    noise->amplitudeGain = 0.f;  // released
    Frames(1);
    EXPECT_EQ(cameraPosition(), vcam->transform().position());
}

TEST_F(CameraNoiseTest, ShakeRunsOnScaledTimeAndFollowsTheFrequencyGain) {
    noise->amplitudeGain = 1.f;
    Frames(3);
    const double before = noise->noiseTime();
    Time::SetTimeScale(0.f);
    Frames(3);
    // At time scale 0 a frame adds exactly zero to the noise time, so the doubles can be compared
    // without a tolerance.
    EXPECT_EQ(noise->noiseTime(), before);
    const Vector3 frozen = cameraPosition();
    Frames(1);
    EXPECT_EQ(cameraPosition(), frozen);
    Time::SetTimeScale(1.f);
    noise->frequencyGain = 3.f;
    Frames(1, 0.1);
    // One frame of 0.1 s at time scale 1 and frequency gain 3 advances the noise by 0.3.
    EXPECT_NEAR(noise->noiseTime() - before, 0.3, 1e-6);
    // A disabled noise adds nothing.
    noise->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(cameraPosition(), vcam->transform().position());
}

TEST_F(CameraNoiseTest, DifferentSeedsShakeDifferently) {
    // Priority 5 keeps this camera from going live. Its shake is read through State() instead, and
    // it has the same pose as vcam, so a difference in position can only come from the noise.
    auto other = MakeVcam("Other", 5, {1, 2, 3}, 30.f);
    auto otherNoise = other->gameObject().AddComponent<CameraNoise>();
    otherNoise->positionAmplitude = noise->positionAmplitude;
    otherNoise->seed = 7;
    Frames(20);
    CameraState a = vcam->State(), b = other->State();
    EXPECT_GT(glm::length(a.position - b.position), 1e-3f);
    // No frame runs between the two State() calls, so the result must follow from the current
    // settings and the noise time. With the seed that the first noise kept by default, both shakes
    // coincide again.
    otherNoise->seed = 0;
    otherNoise->rotationAmplitude = noise->rotationAmplitude;
    b = other->State();
    camera_testing::ExpectNear(a.position, b.position, 1e-6f);
}

}  // namespace
