/*
 * Exercises Event: changing the handler list during a raise, handlers that throw, handlers bound
 * to a component that is destroyed, and connections that end their handler when they go. The plain
 * tests need no engine; those on EventOwnerTest use two listeners and a source object, since
 * owners and log lines need live objects.
 */
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

using namespace engine;

namespace {

struct Listener : Component {
    int calls = 0;
};

TEST(EventTest, SafeEmptyAndHandlersMayChangeTheListWhileItIsRaised) {
    Event<int> event;
    event.Raise(1);
    std::vector<std::string> seen;
    // Declared ahead of the handlers because they capture these ids by reference; the values are
    // filled in by the Add calls below, before the first raise that uses them.
    EventHandlerId second = 0, self = 0;
    event.Add([&](int v) {
        seen.push_back("first " + std::to_string(v));
        event.Remove(second);
        event.Add([&](int w) { seen.push_back("added " + std::to_string(w)); });
    });
    second = event.Add([&](int) { seen.push_back("second"); });
    self = event.Add([&](int v) {
        seen.push_back("self " + std::to_string(v));
        event.Remove(self);
    });
    event.Raise(2);
    event.Raise(3);
    // In raise 2, "second" is removed before its turn and is skipped, and the handler added
    // meanwhile has to wait. Raise 3 calls that one; "first" adds another, which waits in turn, so
    // "added 3" appears once.
    EXPECT_EQ(seen, (std::vector<std::string>{"first 2", "self 2", "first 3", "added 3"}));

    // Copying an event does not copy its handlers: the copy starts empty.
    Event<int> copy = event;
    EXPECT_EQ(copy.handlerCount(), 0u);
}

class EventOwnerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        LoadScene([&](Scene&) {
            for (const char* name : {"A", "B"})
                listeners.push_back(GameObject::Create(name)->AddComponent<Listener>());
            source = GameObject::Create("Source");
        });
    }
    std::vector<Ref<Listener>> listeners;
    Ref<GameObject> source;
};

// Runs each way of binding and raising with a failing handler placed first, and checks what the
// error line names: the owner if there is one, otherwise the source given to the raise, otherwise
// just "an event".
TEST_F(EventOwnerTest, AThrowingHandlerLogsOneErrorAndTheHandlersAfterItStillRun) {
    enum class Raise { Plain, FromObject, FromText };
    struct Case {
        const char* name;
        bool ownerBound;
        Raise raise;
        const char* named;  // what the error line names
    };
    const Case cases[] = {
        {"bound to an owner", true, Raise::Plain, "event handler failed on 'A' (Listener): no level"},
        {"the owner before the source", true, Raise::FromObject, "onClick failed on 'A' (Listener)"},
        {"plain, raised plainly", false, Raise::Plain, "event handler failed on an event: no level"},
        {"plain, from an object", false, Raise::FromObject, "onClick failed on 'Source'"},
        {"plain, from a text", false, Raise::FromText, "sceneLoaded handler failed on scene 'Level1'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.Clear();
        Event<> event;
        auto fail = [] { throw std::runtime_error("no level"); };
        int after = 0;
        if (c.ownerBound)
            event.Add(*listeners[0], fail);
        else
            event.Add(fail);
        event.Add(*listeners[1], [&] { ++after; });
        event.Add([&] { ++after; });
        switch (c.raise) {
            case Raise::Plain:
                EXPECT_NO_THROW(event.Raise());
                break;
            case Raise::FromObject:
                EXPECT_NO_THROW(event.RaiseFrom(*source, "onClick"));
                break;
            case Raise::FromText:
                EXPECT_NO_THROW(event.RaiseFrom("scene 'Level1'", "sceneLoaded handler"));
                break;
        }
        // One call from the bound handler and one from the plain one, both added after the one
        // that throws.
        EXPECT_EQ(after, 2);
        EXPECT_EQ(log_.Count(LogLevel::Error), 1);
        EXPECT_EQ(log_.Count(LogLevel::Error, c.named), 1);
        // It stays a handler: the next raise calls it again.
        event.Raise();
        // The later handlers run again, which takes the count from 2 to 4.
        EXPECT_EQ(after, 4);
    }
}

TEST_F(EventOwnerTest, AHandlerIsNeverCalledOnceItsOwnerIsDestroyed) {
    Event<int> event;
    // Raw pointers, as a component's `this` would be: only the binding keeps them from use.
    Listener* a = listeners[0].get();
    Listener* b = listeners[1].get();
    event.Add(*a, [a](int) { ++a->calls; });
    event.Add(*b, [b](int) { ++b->calls; });
    event.Raise(1);
    Destroy(a->gameObject());
    Frames(1);  // A's memory goes here
    event.Raise(2);
    // One call for each raise. A's handler was not called the second time, and the count below
    // shows it has left the list as well.
    EXPECT_EQ(b->calls, 2);
    EXPECT_EQ(event.handlerCount(), 1u);

    // Destroyed by an earlier handler of the same raise: skipped in that raise already.
    Event<> clicked;
    // b is still read after this handler has destroyed its object, so no Frames call may be put
    // before its last use: that is where the memory goes.
    clicked.Add([&] { DestroyImmediate(b->gameObject()); });
    clicked.Add(*b, [b] { ++b->calls; });
    clicked.Raise();
    EXPECT_EQ(b->calls, 2);
    EXPECT_EQ(clicked.handlerCount(), 1u);

    // An owner that is dead already adds nothing.
    EXPECT_FALSE(listeners[1]);
    clicked.Add(*b, [b] { ++b->calls; });
    EXPECT_EQ(clicked.handlerCount(), 1u);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST(EventConnectionTest, EndsItsHandlerWhenDestroyedAndMayOutliveTheEvent) {
    int calls = 0;
    std::optional<EventConnection> kept;
    auto event = std::make_unique<Event<>>();
    {
        EventConnection connection = event->Connect([&] { ++calls; });
        // The temporary that Connect returns is gone after this line, yet its handler has to stay
        // connected through kept, which outlives the block.
        kept.emplace(event->Connect([&] { calls += 10; }));
        EXPECT_TRUE(connection.connected());
        event->Raise();
    }
    event->Raise();
    // The first raise adds 1 and 10. Leaving the block ends the first handler, so the second raise
    // adds only 10, which makes 21.
    EXPECT_EQ(calls, 21);
    EXPECT_EQ(event->handlerCount(), 1u);
    kept->Disconnect();
    event->Raise();
    EXPECT_EQ(calls, 21);

    kept.emplace(event->Connect([&] { ++calls; }));
    event.reset();
    kept.reset();  // the event is gone first: nothing to touch
    EXPECT_EQ(calls, 21);
}

}  // namespace
