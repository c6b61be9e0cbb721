/*
 * Measures, in frames, when each kind of wait lets its routine go on. Time advances only when a
 * test steps frames of a fixed length, 1/60 s unless stated, so a length in milliseconds becomes a
 * predictable frame count. A helper routine runs up to its wait inside the call and later stores
 * how many frames passed. Other tests cover the order of resumption, how often conditions are
 * polled, and errors from bad waits or throwing conditions.
 */
#include "engine/tasks/frame_wait.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_scheduler.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

class FrameWaitTest : public testing_support::EngineTest {
protected:
    // Frames after the call at which the routine got past its wait; -1 while it waits.
    int resumedAfter_ = -1;

    // The factory is called inside the routine, after the start frame is read, so the wait is
    // created in the same frame that the count starts from.
    Task<> RecordResume(std::function<FrameWait()> makeWait) {
        const int start = Time::frameCount();
        co_await makeWait();
        resumedAfter_ = Time::frameCount() - start;
    }
};

// One row of the timing table. The expected count is the length divided by the time each frame
// adds, rounded up, and at least 1: 17 ms at 1/60 s is 1.02 frames, so 2. Each frame adds dt times
// timeScale, or just dt for unscaled rows.
struct DelayCase {
    const char* name;
    int milliseconds;
    float timeScale;
    bool unscaled;
    int expectedFrames;  // -1: never within 2000 frames
    double dt = 1.0 / 60.0;
};

class DelayTiming : public FrameWaitTest, public testing::WithParamInterface<DelayCase> {};

TEST_P(DelayTiming, EndsOnTheFirstFrameAtOrAfterItsLength) {
    const DelayCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    RecordResume([&] { return c.unscaled ? DelayUnscaled(c.milliseconds) : Delay(c.milliseconds); });
    EXPECT_EQ(resumedAfter_, -1) << "a wait never ends inside the call that made it";
    // Stops one frame short of the expected end, so the single frame after it proves the wait ends
    // neither early nor late. An expected count of 1 steps no frames here.
    const int limit = c.expectedFrames < 0 ? 2000 : c.expectedFrames - 1;
    Frames(limit, c.dt);
    EXPECT_EQ(resumedAfter_, -1) << "ended early";
    if (c.expectedFrames >= 0) {
        Frames(1, c.dt);
        EXPECT_EQ(resumedAfter_, c.expectedFrames);
    }
}

// At quarter speed 2000 ms need 8 s of frames, which is 480; at double speed 1000 ms need 30. A
// zero delay takes one frame even with the clock stopped, while 100 ms at scale 0 never end. The
// last argument names each instance after its row, so row names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Delays, DelayTiming,
    testing::Values(
        DelayCase{"zero", 0, 1, false, 1}, DelayCase{"zero_at_scale_0", 0, 0, false, 1},
        DelayCase{"one_frame_and_a_bit", 17, 1, false, 2}, DelayCase{"exact_second", 1000, 1, false, 60},
        DelayCase{"quarter_speed", 2000, 0.25f, false, 480}, DelayCase{"double_speed", 1000, 2, false, 30},
        // 0.02 is a little less as a float: the sum must not fall one frame late
        DelayCase{"fifty_per_second", 1000, 1, false, 50, 0.02},
        DelayCase{"stopped_clock", 100, 0, false, -1}, DelayCase{"unscaled_at_scale_0", 1000, 0, true, 60},
        DelayCase{"unscaled_ignores_fast_scale", 500, 4, true, 30}),
    [](const testing::TestParamInfo<DelayCase>& p) { return std::string(p.param.name); });

TEST_F(FrameWaitTest, TimeScaleChangesDuringTheWaitCountFromTheNextFrame) {
    RecordResume([] { return Delay(1000); });
    Frames(30);  // 0.5 s at scale 1
    Time::SetTimeScale(0.5f);
    // At half scale each frame adds 1/120 s, so the remaining 0.5 s needs 60 frames. 59 leave the
    // wait one frame short, and the total is 90. Time already counted at the old scale is kept.
    Frames(59);  // 0.4917 s more
    EXPECT_EQ(resumedAfter_, -1);
    Frames(1);
    EXPECT_EQ(resumedAfter_, 90);
}

TEST_F(FrameWaitTest, AWaitMadeEarlierInAFrameFirstAdvancesInTheNextFrame) {
    // Made in the Timers phase of frame 3, before that frame's Tasks phase runs.
    std::vector<int> resumedAt;
    auto routine = [&]() -> Task<> {
        co_await NextFrame();
        resumedAt.push_back(Time::frameCount());
        co_await Delay(0);  // made inside a continuation: again a frame later
        resumedAt.push_back(Time::frameCount());
    };
    // If a wait could advance in the frame that made it, its length would depend on whether the
    // caller's phase comes before or after Tasks.
    engine_.AddPhaseHook(FramePhase::Timers, [&] {
        if (Time::frameCount() == 3) routine().Forget();
    });
    Frames(6);
    EXPECT_EQ(resumedAt, (std::vector<int>{4, 5}));
}

TEST_F(FrameWaitTest, WaitsEndingInOneFrameResumeInCreationOrder) {
    std::vector<std::string> order;
    auto after = [&](std::string name, int ms) -> Task<> {
        co_await Delay(ms);
        order.push_back(name + "@" + std::to_string(Time::frameCount()));
    };
    // Frame 2 ends at 33.3 ms, so the 32 ms and 20 ms waits both end there. The shorter one gets
    // no priority: a was created first and resumes first.
    after("a", 32).Forget();  // frame 2
    after("b", 0).Forget();   // frame 1
    after("c", 20).Forget();  // frame 2
    Frames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"b@1", "a@2", "c@2"}));
}

TEST_F(FrameWaitTest, ConditionsAreCheckedOncePerFrameFromTheNextFrame) {
    int checks = 0;
    bool open = true;
    RecordResume([&] {
        // The condition is polled from later frames, so the variables it captures by reference
        // must outlive the wait.
        return WaitWhile([&] {
            ++checks;
            return open;
        });
    });
    // Making the wait does not check the condition, so three frames give three checks. The fourth
    // sees open as false and ends the wait.
    Frames(3);
    EXPECT_EQ(checks, 3);
    open = false;
    Frames(1);
    EXPECT_EQ(resumedAfter_, 4);
    Frames(2);
    EXPECT_EQ(checks, 4) << "no checks after the wait ended";

    // The result of the first wait is still stored and would hide a second one that ended too
    // early.
    resumedAfter_ = -1;
    RecordResume([] { return WaitUntil([] { return true; }); });
    EXPECT_EQ(resumedAfter_, -1) << "a condition already true still waits for the next frame";
    Frames(1);
    EXPECT_EQ(resumedAfter_, 1);
}

TEST_F(FrameWaitTest, BadWaitsFailInsideTheRoutine) {
    std::vector<std::string> errors;
    auto attempt = [&](std::function<FrameWait()> make) -> Task<> {
        try {
            co_await make();
        } catch (const std::invalid_argument& e) {
            errors.push_back(e.what());
        }
    };
    attempt([] { return Delay(-1); }).Forget();
    attempt([] { return DelayUnscaled(-5); }).Forget();
    attempt([] { return WaitUntil(nullptr); }).Forget();
    // Stops the test if an error is absent, since the next check reads the first element.
    ASSERT_EQ(errors.size(), 3u) << "refused at once, not in a later frame";
    EXPECT_NE(errors[0].find("-1 ms"), std::string::npos) << errors[0];
    // A refused wait must not stay registered with the scheduler.
    EXPECT_EQ(engine_.GetSystem<TaskScheduler>().pendingCount(), 0u);
}

TEST_F(FrameWaitTest, AThrowingConditionEndsTheWaitWithItsError) {
    std::string caught;
    auto routine = [&]() -> Task<> {
        try {
            // The condition runs in the frame loop, yet its exception comes out of this co_await,
            // where the routine can catch it. The return type is spelled out because a body that
            // only throws would be deduced as void.
            co_await WaitUntil([]() -> bool { throw std::runtime_error("tween is gone"); });
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
    };
    routine().Forget();
    Frames(1);
    EXPECT_EQ(caught, "tween is gone");
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

}  // namespace
