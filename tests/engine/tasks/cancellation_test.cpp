/*
 * Checks how a cancelled token ends a frame wait: the await throws OperationCanceledException into
 * the routine, in the Tasks phase of a frame unless the token was cancelled before the await.
 * Routines run up to their first wait inside the call; the tests then cancel, step frames and look
 * at what was recorded. A routine that catches the error notes it itself, while one let go without
 * a catch leaves a log entry.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/tasks/cancellation_token_source.h"
#include "engine/tasks/frame_wait.h"
#include "engine/tasks/operation_canceled_exception.h"
#include "engine/tasks/task.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

class CancellationTest : public testing_support::EngineTest {
protected:
    std::vector<std::string> events_;

    // Name and token are taken by value so that they live in the coroutine frame. References to a
    // caller's temporaries would dangle once the first wait hands control back.
    Task<> Waiting(std::string name, CancellationToken token) {
        try {
            co_await Delay(1000, token);
            events_.push_back(name + " finished");
        } catch (const OperationCanceledException&) {
            events_.push_back(name + " cancelled at " + std::to_string(Time::frameCount()));
        }
    }
};

TEST_F(CancellationTest, ACancelledWaitEndsWithTheErrorAtTheNextTasksPhase) {
    CancellationTokenSource cts;
    Waiting("first", cts.token()).Forget();
    // The source is a temporary that is gone after this statement. Its token is never cancelled,
    // so this wait runs its full length and shows that cancelling one source leaves others alone.
    Waiting("other", CancellationTokenSource().token()).Forget();
    Frames(5);
    cts.Cancel();
    EXPECT_TRUE(events_.empty()) << "cancellation is observed in the frame loop, not inside Cancel";
    Frames(1);
    EXPECT_EQ(events_, (std::vector<std::string>{"first cancelled at 6"}));
    // This makes 66 frames in all, past the 60 that 1000 ms take at 1/60 s per frame.
    Frames(60);
    EXPECT_EQ(events_.back(), "other finished");
}

TEST_F(CancellationTest, CancellingDuringTheFrameIsSeenInThatFramesTasksPhase) {
    CancellationTokenSource cts;
    Waiting("w", cts.token()).Forget();
    // Timers come before Tasks within a frame, so a cancel in frame 2 is seen in frame 2. A cancel
    // between frames, as in the test above, has to wait for the next one.
    engine_.AddPhaseHook(FramePhase::Timers, [&] {
        if (Time::frameCount() == 2) cts.Cancel();
    });
    Frames(2);
    EXPECT_EQ(events_, (std::vector<std::string>{"w cancelled at 2"}));
}

TEST_F(CancellationTest, AnAlreadyCancelledTokenThrowsAtTheAwait) {
    CancellationTokenSource cts;
    cts.Cancel();
    // The await throws without suspending, so the routine ends inside this call, at frame 0, with
    // no frame stepped.
    Waiting("late", cts.token()).Forget();
    EXPECT_EQ(events_, (std::vector<std::string>{"late cancelled at 0"}));

    bool ranOn = false;
    auto letGo = [&]() -> Task<> {
        // Nothing catches the error here, so it leaves the routine, and the log reports it as
        // cancelled, not as failed.
        co_await NextFrame(cts.token());
        ranOn = true;
    };
    letGo().Forget();
    EXPECT_FALSE(ranOn);
    EXPECT_EQ(log_.Count(LogLevel::Error, "detached task was cancelled: the operation was cancelled"), 1);
}

TEST_F(CancellationTest, AWaitAwaitedAgainStartsOverAndSeesItsTokenAgain) {
    CancellationTokenSource cts;
    std::vector<int> frames;
    auto routine = [&]() -> Task<> {
        // The wait is a named object so that it can be awaited repeatedly. 20 ms is longer than
        // one frame of 16.7 ms, so each round takes two frames, giving 2 and then 4. The third
        // await finds the token already cancelled and throws, so -1 is never recorded.
        auto wait = Delay(20, cts.token());
        co_await wait;
        frames.push_back(Time::frameCount());
        co_await wait;
        frames.push_back(Time::frameCount());
        cts.Cancel();
        co_await wait;
        frames.push_back(-1);
    };
    routine().Forget();
    Frames(5);
    EXPECT_EQ(frames, (std::vector<int>{2, 4}));
    EXPECT_EQ(log_.Count(LogLevel::Error, "detached task was cancelled"), 1);
}

TEST_F(CancellationTest, CancellationEndsEveryKindOfWaitAndRunsNoMoreOfTheRoutine) {
    CancellationTokenSource cts;
    int ranOn = 0;
    auto wait = [&](std::function<FrameWait()> make) -> Task<> {
        co_await make();
        ++ranOn;
    };
    const CancellationToken t = cts.token();
    wait([t] { return DelayUnscaled(500, t); }).Forget();
    wait([t] { return WaitUntil([] { return false; }, t); }).Forget();
    wait([t] { return WaitWhile([] { return true; }, t); }).Forget();
    wait([t] { return NextFrame(t); }).Forget();
    CancellationTokenSource(cts).Cancel();  // a copy shares the source
    // If tokens were ignored, NextFrame would resume in frame 1 and the 500 ms delay in frame 30,
    // so 40 frames are enough to expose them. The two conditions would never end their waits on
    // their own.
    Frames(40);
    EXPECT_EQ(ranOn, 0);
    EXPECT_EQ(log_.Count(LogLevel::Error, "detached task was cancelled"), 4);
}

TEST_F(CancellationTest, TokensAndSourcesFollowTheirLifecycle) {
    // A default token belongs to no source, so it can never be cancelled and its check does
    // nothing.
    const CancellationToken none;
    EXPECT_FALSE(none.isCancellationRequested());
    EXPECT_FALSE(none.canBeCanceled());
    EXPECT_NO_THROW(none.ThrowIfCancellationRequested());

    CancellationTokenSource cts;
    const CancellationToken before = cts.token();
    cts.Cancel();
    // Repeating Cancel changes nothing and does not throw.
    cts.Cancel();
    EXPECT_TRUE(before.isCancellationRequested());
    EXPECT_THROW(before.ThrowIfCancellationRequested(), OperationCanceledException);

    // Replacing a source leaves earlier tokens uncancelled for ever.
    CancellationTokenSource replaced;
    const CancellationToken old = replaced.token();
    replaced = CancellationTokenSource();
    replaced.Cancel();
    EXPECT_FALSE(old.isCancellationRequested());

    CancellationTokenSource disposed;
    const CancellationToken handedOut = disposed.token();
    // Disposing is not cancelling: tokens already handed out stay uncancelled, while Cancel and
    // token on the source throw from then on.
    disposed.Dispose();
    EXPECT_THROW(disposed.Cancel(), std::logic_error);
    EXPECT_THROW(disposed.token(), std::logic_error);
    EXPECT_FALSE(handedOut.isCancellationRequested());
    EXPECT_TRUE(disposed.isDisposed());
}

}  // namespace
