/*
 * Follows a Task through its life: the routine starts inside the call, runs to its first wait, and
 * later hands its result or error to whoever awaits it. If the task is let go instead, by Forget,
 * by destruction or by assignment, the error goes to the log and never reaches the starter or the
 * frame loop. The helper routines end at once or after one frame, so stepping single frames is
 * enough to move them on.
 */
#include "engine/tasks/task.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/tasks/frame_wait.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

class TaskTest : public testing_support::EngineTest {};

Task<int> TwiceAfterAFrame(int value) {
    co_await NextFrame();
    co_return value * 2;
}

Task<int> FailAfterAFrame(std::string message) {
    co_await NextFrame();
    throw std::runtime_error(message);
}

Task<int> Immediately(int value) {
    co_return value;
}

TEST_F(TaskTest, StartsInsideTheCallAndRunsUpToItsFirstWait) {
    std::vector<std::string> steps;
    // Captures live in the lambda object, not in the coroutine frame, and are read again after the
    // wait. The lambda must therefore be a named local that outlives the routine.
    auto routine = [&]() -> Task<> {
        steps.push_back("start");
        co_await NextFrame();
        steps.push_back("resumed");
    };
    Task<> task = routine();
    EXPECT_EQ(steps, (std::vector<std::string>{"start"}));
    EXPECT_FALSE(task.isDone());
    Frames(1);
    EXPECT_TRUE(task.isDone());
    EXPECT_EQ(steps.back(), "resumed");
}

TEST_F(TaskTest, AwaitingARoutineGivesItsResultOrItsError) {
    std::vector<std::string> seen;
    // The first await finishes without a frame and records 5. The second ends in frame 1 with 20;
    // only then does the failing routine start, so its error comes a frame later. The parent
    // finally returns 20 + 1 to outer.
    auto parent = [&]() -> Task<int> {
        seen.push_back("sync " + std::to_string(co_await Immediately(5)));
        const int a = co_await TwiceAfterAFrame(10);
        seen.push_back("async " + std::to_string(a) + " at " + std::to_string(Time::frameCount()));
        try {
            co_await FailAfterAFrame("limb is missing");
        } catch (const std::runtime_error& e) {
            seen.push_back(std::string("caught ") + e.what());
        }
        co_return a + 1;
    };
    auto outer = [&]() -> Task<> { seen.push_back("outer " + std::to_string(co_await parent())); };
    outer().Forget();
    EXPECT_EQ(seen, (std::vector<std::string>{"sync 5"}))
        << "a routine that ends at once does not suspend its awaiter";
    Frames(3);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"sync 5", "async 20 at 1", "caught limb is missing", "outer 21"}));
    EXPECT_EQ(log_.Count(LogLevel::Error), 0) << "an error handed to an awaiter is not logged as well";
}

TEST_F(TaskTest, ResultsMayBeMoveOnly) {
    auto make = []() -> Task<std::unique_ptr<int>> {
        co_await NextFrame();
        co_return std::make_unique<int>(7);
    };
    int got = 0;
    // The pointer cannot be copied, so the await has to move it out of the finished routine.
    auto user = [&]() -> Task<> { got = *co_await make(); };
    user().Forget();
    Frames(1);
    EXPECT_EQ(got, 7);
}

TEST_F(TaskTest, ErrorsOfRoutinesLetGoAreLoggedAndNeverReachTheStarter) {
    int laterRoutineRan = 0;
    auto after = [&]() -> Task<> {
        co_await NextFrame();
        ++laterRoutineRan;
    };
    // The message is a by-value parameter, so the text is still there when the routine throws a
    // frame later.
    auto failing = [](std::string message) -> Task<> {
        co_await NextFrame();
        throw std::runtime_error(message);
    };
    auto failsAtOnce = []() -> Task<> {
        throw std::runtime_error("before any wait");
        // Never reached, but it makes the lambda a coroutine. Without it the body would be a plain
        // function that throws at the call, before Forget could turn the error into a log entry.
        co_return;
    };

    EXPECT_NO_THROW(failsAtOnce().Forget());
    EXPECT_EQ(log_.Count(LogLevel::Error, "detached task failed: before any wait"), 1);

    failing("forgotten").Forget();
    { Task<> dropped = failing("dropped"); }  // dropping a task lets it go too
    // Created after both failing routines, so it resumes behind them in the same frame and shows
    // that their errors did not cut the phase short.
    after().Forget();
    EXPECT_NO_THROW(Frames(1));
    EXPECT_EQ(log_.Count(LogLevel::Error, "detached task failed: forgotten"), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "detached task failed: dropped"), 1);
    EXPECT_EQ(laterRoutineRan, 1) << "one routine's error does not stop the others";

    // Held, ended with an error, never awaited: logged once, when let go.
    Task<> held = failing("held");
    Frames(1);
    // The held task could still be awaited, so its error is kept for an awaiter until the
    // assignment below gives the task up.
    EXPECT_EQ(log_.Count(LogLevel::Error, "held"), 0);
    held = Task<>();
    EXPECT_EQ(log_.Count(LogLevel::Error, "detached task failed: held"), 1);
}

TEST_F(TaskTest, ANegativeDelayEndsALetGoRoutineWithAnErrorInTheLog) {
    bool ranOn = false;
    auto routine = [&]() -> Task<> {
        co_await Delay(-10);
        ranOn = true;
    };
    routine().Forget();
    // The delay is refused in the first stretch of the routine, so it has already ended with no
    // frame stepped.
    EXPECT_FALSE(ranOn);
    EXPECT_EQ(log_.Count(LogLevel::Error, "detached task failed: delay must not be negative"), 1);
}

TEST_F(TaskTest, EmptyTasksCannotBeAwaited) {
    std::string error;
    auto routine = [&]() -> Task<> {
        Task<> none;
        try {
            co_await none;
        } catch (const std::logic_error& e) {
            error = e.what();
        }
        Task<> done = CompletedTask();
        EXPECT_TRUE(done.isDone());
        // A finished task does not suspend its awaiter, so the whole routine runs inside the call
        // and the test needs no frames.
        co_await done;
        EXPECT_FALSE(done.valid()) << "awaiting takes the routine over";
    };
    routine().Forget();
    EXPECT_EQ(error, "cannot await an empty task");
}

}  // namespace
