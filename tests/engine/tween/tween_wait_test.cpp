/*
 * Checks that a task awaiting a tween resumes once the tween completes or is killed.
 * PlayThenRecord logs the value at resumption, and Forget lets it run while the test steps frames.
 */
#include "engine/tween/tween_wait.h"

#include <gtest/gtest.h>

#include "engine/tasks/task.h"
#include "tween_fixture.h"

using namespace engine;

namespace {

class TweenWaitTest : public tween_testing::TweenTest {
protected:
    Task<> PlayThenRecord(Tween t) {
        co_await WaitForCompletion(t);
        events.push_back("resumed at " + std::to_string(value));
    }
};

TEST_F(TweenWaitTest, AWaitingTaskResumesTheFrameAfterTheTweenEnds) {
    PlayThenRecord(ValueTo(8.f, 0.5f)).Forget();
    Steps(2);  // the tween ends in this frame's tween phase
    EXPECT_TRUE(events.empty());
    Steps(1);
    EXPECT_EQ(events, std::vector<std::string>{"resumed at " + std::to_string(8.f)});
}

TEST_F(TweenWaitTest, AKilledTweenEndsTheWaitToo) {
    Tween t = ValueTo(8.f, 1.f).SetLoops(-1);
    PlayThenRecord(t).Forget();
    Steps(1);
    t.Kill();
    Steps(1);
    EXPECT_EQ(events.size(), 1u);
    // Kill leaves the value where one step put it, 8 * 0.25, without jumping to the end.
    EXPECT_FLOAT_EQ(value, 2.f);
}

}  // namespace
