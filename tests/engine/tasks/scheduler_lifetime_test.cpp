/*
 * Checks what becomes of waiting routines when the engine is destroyed, and how a wait fails
 * without an engine. Destroying the engine frees the routines that were let go: their locals are
 * destroyed, but none of their remaining code runs. A routine held by a Task object stays until
 * that object gives it up.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tasks/frame_wait.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_scheduler.h"

using namespace engine;

namespace {

// Counts destructions of routine locals: a frame destroyed without resuming still frees them.
struct Tracked {
    int* alive;
    explicit Tracked(int* counter) : alive(counter) { ++*alive; }
    ~Tracked() { --*alive; }
};

Task<int> Inner(int* alive, bool* resumed) {
    Tracked local(alive);
    co_await WaitUntil([] { return false; });
    *resumed = true;
    co_return 1;
}

Task<> Outer(int* alive, bool* resumed) {
    Tracked local(alive);
    auto buffer = std::make_unique<char[]>(64);
    co_await Inner(alive, resumed);
    *resumed = true;
}

TEST(TaskSchedulerLifetime, DestroyingTheEngineDestroysWaitingRoutinesWithoutResumingThem) {
    LogCapture captured;
    int alive = 0;
    bool resumed = false;
    Task<> heldPastTheEngine;
    {
        Engine engine;
        Outer(&alive, &resumed).Forget();  // a detached chain of two routines
        heldPastTheEngine = Outer(&alive, &resumed);
        auto delayed = [&]() -> Task<> {
            Tracked local(&alive);
            co_await Delay(10'000);
            resumed = true;
        };
        delayed().Forget();
        engine.StepFrames(3);
        // Two chains hold two locals each and the delayed routine holds one, which makes 5. Only
        // the innermost routine of a chain has a wait of its own, so 3 are pending.
        EXPECT_EQ(alive, 5);
        EXPECT_EQ(engine.GetSystem<TaskScheduler>().pendingCount(), 3u);
    }
    EXPECT_FALSE(resumed);
    EXPECT_EQ(alive, 2) << "only the chain still owned by a Task object is left";
    // Giving up the held chain frees both of its frames, although the scheduler is gone and the
    // inner wait never ended.
    heldPastTheEngine = Task<>();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(captured.Count(LogLevel::Error), 0);
}

TEST(TaskSchedulerLifetime, AWaitOutsideAnyEngineContextFailsInTheRoutine) {
    LogCapture captured;
    auto routine = []() -> Task<> { co_await NextFrame(); };
    routine().Forget();
    EXPECT_EQ(captured.Count(LogLevel::Error, "detached task failed: a frame wait needs an engine context"),
              1);
}

}  // namespace
