/*
 * Checks that a routine let go with an owner component stops without a log entry once the owner's
 * object is destroyed. A table picks the moment of destruction; each case starts a chain of two
 * routines, lets it go and steps two frames. The recorded steps show whether any code ran on, and
 * a counter of live locals shows whether both coroutine frames were freed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tasks/frame_wait.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_scheduler.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

struct Holder : Component {};

// Its destructor runs when a routine ends and also when a suspended coroutine frame is destroyed,
// so the counter equals the number of live frames. The counter must outlive them.
struct RoutineLocal {
    int* alive;
    explicit RoutineLocal(int* counter) : alive(counter) { ++*alive; }
    ~RoutineLocal() { --*alive; }
};

Task<> Inner(int* alive, std::vector<std::string>* steps) {
    RoutineLocal local(alive);
    co_await NextFrame();
    steps->push_back("inner resumed");
}

// A chain of two routines: the wait is the inner one's, the owner the outer one's.
Task<> Outer(int* alive, std::vector<std::string>* steps) {
    RoutineLocal local(alive);
    co_await Inner(alive, steps);
    steps->push_back("outer resumed");
}

// The target is dereferenced only after the wait, so it must still be alive in the next frame.
Task<> DestroyNextFrame(Ref<GameObject> target) {
    co_await NextFrame();
    DestroyImmediate(*target);
}

class TaskOwnerTest : public testing_support::EngineTest {};

TEST_F(TaskOwnerTest, ARoutineLetGoWithAnOwnerEndsQuietlyOnceTheOwnerIsGone) {
    enum class Death { Never, BeforeItIsLetGo, WhileItWaits, InAnEarlierContinuationOfThePhase };
    struct Case {
        const char* name;
        Death death;
    };
    const Case cases[] = {
        {"owner alive", Death::Never},
        {"owner dead before it is let go", Death::BeforeItIsLetGo},
        {"owner destroyed while it waits", Death::WhileItWaits},
        {"owner destroyed earlier in the same tasks phase", Death::InAnEarlierContinuationOfThePhase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Holder> owner;
        LoadScene([&](Scene&) { owner = GameObject::Create("Owner")->AddComponent<Holder>(); });
        Holder* raw = owner.get();
        int alive = 0;
        std::vector<std::string> steps;
        // This wait is created before the chain's and both end in the next frame. Waits resume in
        // creation order, so the owner dies when the chain's wait is already due, and the chain
        // must still not resume.
        if (c.death == Death::InAnEarlierContinuationOfThePhase)
            DestroyNextFrame(Ref<GameObject>(raw->gameObject())).Forget();
        Task<> routine = Outer(&alive, &steps);
        // Both routines have run up to the inner wait inside the call, before the chain is let go.
        EXPECT_EQ(alive, 2);
        if (c.death == Death::BeforeItIsLetGo) DestroyImmediate(raw->gameObject());
        routine.Forget(*raw);
        if (c.death == Death::WhileItWaits) DestroyImmediate(raw->gameObject());
        Frames(2);
        if (c.death == Death::Never)
            EXPECT_EQ(steps, (std::vector<std::string>{"inner resumed", "outer resumed"}));
        else
            EXPECT_TRUE(steps.empty());
        EXPECT_EQ(alive, 0) << "both frames are freed";
        EXPECT_EQ(engine_.GetSystem<TaskScheduler>().pendingCount(), 0u);
        // An ending through the owner leaves no entry, unlike a cancelled token in a routine that
        // was let go.
        EXPECT_EQ(log_.Count(LogLevel::Error), 0);
    }
}

}  // namespace
