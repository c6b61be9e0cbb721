/*
 * Checks delayed callbacks by stepping the engine frame by frame and noting the frame on which
 * they ran. Record() makes a callback that stores the frame count, Pending() tells how many tasks
 * the scheduler still holds, and the captured log shows how a routine ended: errors and
 * cancellations are logged, the loss of an owner is not. Frames advance by explicit steps of 1/60
 * s, so due frames can be worked out by hand: 0.5 s is frame 30.
 */
#include "runtime/utility/timer.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/tasks/cancellation_token_source.h"
#include "engine/tasks/task_scheduler.h"
#include "support/engine_fixture.h"

using namespace engine;
using Vantrel::Runtime::Utility::Timer;

namespace {

class TimerTest : public testing_support::EngineTest {
protected:
    // Frame count at which the callback ran; -1 while it has not.
    int firedAt_ = -1;
    std::function<void()> Record() {
        // Holds a plain pointer to the fixture, so it must not run after the test is over. A
        // second run would overwrite the frame of the first.
        return [this] { firedAt_ = Time::frameCount(); };
    }
    std::size_t Pending() { return engine_.GetSystem<TaskScheduler>().pendingCount(); }
};

struct TimingCase {
    const char* name;
    double time;
    float timeScale;
    int expectedFrame;  // at 60 frames per second; -1: never within 2000 frames
};

class TimerTiming : public TimerTest, public testing::WithParamInterface<TimingCase> {};

TEST_P(TimerTiming, FiresOnTheFirstFrameAtOrAfterTheTimeInScaledSeconds) {
    const TimingCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    Timer::RunAfter(c.time, Record());
    EXPECT_EQ(firedAt_, -1) << "never inside the call";
    // Stops one frame short, so the single step below separates an early callback from a late one:
    // 479 frames for an expected 480, none for an expected 1.
    Frames(c.expectedFrame < 0 ? 2000 : c.expectedFrame - 1);
    EXPECT_EQ(firedAt_, -1) << "fired early";
    if (c.expectedFrame >= 0) {
        Frames(1);
        EXPECT_EQ(firedAt_, c.expectedFrame);
    }
}

// A frame lasts about 16.67 ms, so 17 ms are not over after the first frame but 16 ms are. A time
// of -0.0004 s becomes 0 ms and is accepted, unlike the -0.001 s tried further down.
INSTANTIATE_TEST_SUITE_P(
    Times, TimerTiming,
    testing::Values(TimingCase{"zero", 0, 1, 1},
                    // 8 s of real time
                    TimingCase{"two_seconds_at_quarter_speed", 2, 0.25f, 480},
                    TimingCase{"stopped_clock", 2, 0, -1},
                    // milliseconds are rounded to the nearest: 16.6 -> 17 needs two frames, 16.4 -> 16 one
                    TimingCase{"rounds_up", 0.0166, 1, 2}, TimingCase{"rounds_down", 0.0164, 1, 1},
                    TimingCase{"tiny_negative_rounds_to_zero", -0.0004, 1, 1}),
    [](const testing::TestParamInfo<TimingCase>& p) { return std::string(p.param.name); });

TEST_F(TimerTest, ANullCallbackWaitsAndDoesNothing) {
    Timer::RunAfter(0.1, nullptr);
    Timer::RunBeforeAndAfter(0.1, nullptr, nullptr);
    EXPECT_EQ(Pending(), 2u);
    // Six frames make up the 0.1 s, so both routines, which were pending despite having nothing to
    // call, are done.
    Frames(6);
    EXPECT_EQ(Pending(), 0u);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(TimerTest, BadTimesEndTheRoutineAtOnceWithAnErrorInTheLog) {
    for (double time : {-1.0, -0.001, std::numeric_limits<double>::quiet_NaN(), 1e300}) {
        // Each time must log exactly one failure, so the entries of the previous round have to go
        // first.
        log_.Clear();
        Timer::RunAfter(time, Record());
        EXPECT_EQ(log_.Count(LogLevel::Error, "detached task failed"), 1) << time;
    }
    EXPECT_EQ(Pending(), 0u);
    Frames(2);
    EXPECT_EQ(firedAt_, -1);
}

TEST_F(TimerTest, BeforeRunsInsideTheCallEvenWithAnAlreadyCancelledToken) {
    CancellationTokenSource cts;
    cts.Cancel();
    bool before = false;
    // The token is already cancelled, yet the first callback still runs; the cancellation ends the
    // routine only after it, before the second one.
    Timer::RunBeforeAndAfter(
        0, [&] { before = true; }, Record(), cts.token());
    EXPECT_TRUE(before);
    EXPECT_EQ(log_.Count(LogLevel::Error, "detached task was cancelled"), 1);
    Frames(3);
    EXPECT_EQ(firedAt_, -1);
}

TEST_F(TimerTest, CancellingWhileWaitingLogsTheCancellationAndNeverCalls) {
    CancellationTokenSource cts;
    Timer::RunAfter(1, Record(), cts.token());
    Frames(30);
    cts.Cancel();
    Frames(1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "detached task was cancelled"), 1);
    // The timer was due on frame 60 and was cancelled after frame 30; these steps go well past the
    // due frame.
    Frames(60);
    EXPECT_EQ(firedAt_, -1);
}

TEST_F(TimerTest, CallbackErrorsAreLoggedAndNeverReachTheCaller) {
    bool afterRan = false;
    EXPECT_NO_THROW(Timer::RunBeforeAndAfter(
        0, [] { throw std::runtime_error("no HUD"); }, [&] { afterRan = true; }));
    EXPECT_EQ(log_.Count(LogLevel::Error, "no HUD"), 1);
    Timer::RunAfter(0, [] { throw std::runtime_error("no level service"); });
    // Due on the same frame as the throwing timer started before it, to show that one failure does
    // not hold up the next callback.
    Timer::RunAfter(0, Record());
    EXPECT_NO_THROW(Frames(1));
    EXPECT_EQ(log_.Count(LogLevel::Error, "no level service"), 1);
    EXPECT_EQ(firedAt_, 1) << "other timers go on";
    EXPECT_FALSE(afterRan) << "an error in before ends the routine";
}

TEST_F(TimerTest, ARoutineOutlivesSceneLoads) {
    // The timer starts while the first scene is being built. The second load comes after 10 of its
    // 30 frames, and the count goes on across it.
    engine_.SetBuildList({{"First", [&](Scene&) { Timer::RunAfter(0.5, Record()); }}, {"Second", nullptr}});
    engine_.LoadSceneNow(0);
    Frames(10);
    engine_.LoadSceneNow(1);
    Frames(20);
    EXPECT_EQ(firedAt_, 30);
}

TEST_F(TimerTest, ATimerGivenAnOwnerEndsQuietlyOnceTheOwnerIsGone) {
    struct Owner : Component {};
    int fired = 0;
    Ref<GameObject> kept, lost;
    engine_.SetBuildList({{"First",
                           [&](Scene&) {
                               kept = GameObject::Create("Kept");
                               lost = GameObject::Create("Lost");
                               Timer::RunAfter(
                                   0.5, [&] { fired += 1; }, *kept->AddComponent<Owner>());
                               Timer::RunAfter(
                                   0.5, [&] { fired += 10; }, *lost->AddComponent<Owner>());
                               Timer::RunBeforeAndAfter(
                                   0.5, [&] { fired += 100; }, [&] { fired += 1000; }, *lost);
                           }},
                          {"Second", nullptr}});
    engine_.LoadSceneNow(0);
    Destroy(*lost);
    Frames(40);
    // Each callback adds its own power of ten, so the sum names those that ran: 100 from the part
    // run inside the call, while its owner still lived, and 1 from the kept owner. The 10 and 1000
    // belong to the destroyed one.
    EXPECT_EQ(fired, 101);
    // A scene load takes the owners, and their timers, with it.
    Timer::RunAfter(0.5, Record(), *kept);
    engine_.LoadSceneNow(1);
    Frames(40);
    EXPECT_EQ(firedAt_, -1);
    EXPECT_EQ(Pending(), 0u);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

}  // namespace
