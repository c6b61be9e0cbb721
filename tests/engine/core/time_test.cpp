/*
 * Drives the engine frame by frame and checks its clocks: scaled and unscaled time, the clamp on
 * long frames, and the fixed steps that are paid out of accumulated scaled time. Steps are counted
 * by small components placed in a scene, since FixedUpdate is where the engine shows them.
 */
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

using namespace engine;

namespace {

class TimeTest : public testing_support::EngineTest {};

TEST_F(TimeTest, ScaledAndUnscaledClocksAndFrameCount) {
    Time::SetTimeScale(0.25f);
    Frames(60);
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-5);
    EXPECT_NEAR(Time::time(), 0.25, 1e-5);
    EXPECT_NEAR(Time::deltaTime(), 0.25f / 60.f, 1e-7);
    EXPECT_THROW(Time::SetTimeScale(-1.f), std::invalid_argument);
}

TEST_F(TimeTest, HugeFrameTimesAreClamped) {
    // Five seconds count as a third of a second, on the unscaled clock too.
    engine_.Step(5.0);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.f / 3.f, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 1.0 / 3.0, 1e-6);
}

TEST_F(TimeTest, FixedStepsFollowScaledTimeAndReportTheStepAsDeltaTime) {
    struct FixedStepCounter : Component {
        int steps = 0;
        float seen = 0, seenUnscaled = 0, seenFrame = 0;
        void FixedUpdate() override {
            ++steps;
            seen = Time::deltaTime();
            seenUnscaled = Time::unscaledDeltaTime();
            seenFrame = Time::frameUnscaledDeltaTime();
        }
    };
    Ref<FixedStepCounter> c;
    LoadScene([&](Scene&) { c = GameObject::Create("F")->AddComponent<FixedStepCounter>(); });
    Frames(60);  // 1 s at the default 0.02 s step
    EXPECT_EQ(c->steps, 50);
    EXPECT_FLOAT_EQ(c->seen, 0.02f);
    EXPECT_FLOAT_EQ(c->seenUnscaled, 0.02f);
    EXPECT_FLOAT_EQ(c->seenFrame, 1.f / 60.f);  // the frame's own, inside the step too
    // At scale zero no scaled time accumulates, so the count stays at 50.
    Time::SetTimeScale(0);
    Frames(60);
    EXPECT_EQ(c->steps, 50);
}

TEST_F(TimeTest, AFrameRunsAtMostItsCapOfFixedStepsAndCountsTheDroppedTime) {
    struct CappedStepCounter : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    Ref<CappedStepCounter> c;
    LoadScene([&](Scene&) { c = GameObject::Create("F")->AddComponent<CappedStepCounter>(); });
    Frames(1);  // started
    c->steps = 0;
    // Clears the 1/60 s left by the first frame. With it, 0.35 / 0.02 would give 17 steps instead
    // of the 16 in 0.333 / 0.02.
    engine_.time().fixedAccumulator = 0;
    engine_.Step(1.0 / 3.0);  // the longest frame at the default step: all of it is stepped
    EXPECT_EQ(c->steps, 16);
    EXPECT_EQ(engine_.time().droppedFixedTime, 0);
    // Below the accumulator's resolution a subtraction never shrinks it: without the cap
    // this frame would not end.
    for (float step : {1e-7f, 1e-20f}) {
        c->steps = 0;
        Time::SetFixedDeltaTime(step);
        // At 1e-7 this frame would need about 166,667 steps.
        engine_.Step(1.0 / 60.0);
        EXPECT_EQ(c->steps, engine_.time().maximumFixedStepsPerFrame) << step;
        EXPECT_GT(engine_.time().droppedFixedTime, 0) << step;
        // Time beyond the cap is dropped, not carried over, so the next frame does not inherit the
        // backlog.
        EXPECT_EQ(engine_.time().fixedAccumulator, 0) << step;
    }
}

}  // namespace
