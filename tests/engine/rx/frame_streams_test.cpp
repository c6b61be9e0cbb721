/*
 * Exercises the per-object streams for update, late update and fixed update by running a set
 * number of frames and checking what the subscribers saw. An update stream is carried by a trigger
 * component that the object's subscribers share, so it pauses and ends with the object. Ticker is
 * the sample component: it subscribes in Start and writes its tag to the journal, a global pointer
 * that the fixture aims at its own list for the length of one test.
 */
#include "engine/rx/frame_streams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component_types.h"
#include "engine/core/time.h"
#include "engine/rx/observable_update_trigger.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

// A Ticker has no link to the fixture, so it writes through this pointer, which is null while no
// FrameStreamsTest is running.
std::vector<std::string>* journal = nullptr;

// Subscribes to its object's update stream at start, as game components do.
class Ticker : public Component {
public:
    std::string tag;
    bool fail = false;
    Disposable subscription;

protected:
    void Start() override {
        // The lambda reads tag and fail when it ticks, so a test can set them after AddComponent
        // and even between frames. AddTo ends the subscription with the component, before the
        // captured this goes stale.
        subscription = UpdateAsObservable(*this)
                           .Subscribe([this] {
                               // The tag is written before the throw, so a failing ticker still
                               // shows in the journal.
                               if (journal) journal->push_back(tag);
                               if (fail) throw std::runtime_error("tick failed");
                           })
                           .AddTo(*this);
    }
};

// A namespace-level constant, so the type is registered before main runs the tests.
const bool registeredFrameStreamsTest = [] {
    ComponentTypes::Register<Ticker>("RxTicker");
    return true;
}();

class FrameStreamsTest : public testing_support::EngineTest {
protected:
    FrameStreamsTest() { journal = &events; }
    ~FrameStreamsTest() override { journal = nullptr; }
    std::vector<std::string> events;

    static Ref<Ticker> AddTicker(GameObject& g, std::string tag) {
        auto t = g.AddComponent<Ticker>();
        t->tag = std::move(tag);
        return t;
    }
};

TEST_F(FrameStreamsTest, ComponentsOfOneObjectShareOneStreamInSubscriptionOrder) {
    Ref<GameObject> go;
    LoadScene([&](Scene&) {
        go = GameObject::Create("Dancer");
        AddTicker(*go, "a");
        AddTicker(*go, "b");
    });
    // Subscribed before the two components start (they subscribe in Start), so it runs first.
    UpdateAsObservable(*go).Subscribe([this] { events.push_back("c"); });
    Frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"c", "a", "b", "c", "a", "b"}));
    // Three subscribers share one trigger: later calls find the one that the first call added.
    EXPECT_EQ(go->GetComponents<ObservableUpdateTrigger>().size(), 1u);
}

TEST_F(FrameStreamsTest, TheStreamPausesWhileInactiveAndCompletesWhenTheObjectIsDestroyed) {
    Ref<GameObject> go;
    LoadScene([&](Scene&) { go = GameObject::Create("Dancer"); });
    int ticks = 0, completions = 0;
    Disposable d = UpdateAsObservable(*go).Subscribe([&] { ++ticks; }, [&] { ++completions; });
    Frames(3);
    EXPECT_EQ(ticks, 3);
    go->SetActive(false);
    Frames(3);
    EXPECT_EQ(ticks, 3);
    go->SetActive(true);
    Frames(1);
    EXPECT_EQ(ticks, 4);
    Destroy(*go);
    Frames(2);
    // Three ticks, none while inactive, one after waking and one in the destroying frame make 5;
    // the last frame adds nothing.
    EXPECT_EQ(ticks, 5);  // the destroying frame still ticks: destroy happens at its end
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(d.isDisposed());
}

TEST_F(FrameStreamsTest, AnObjectThatWasNeverActiveStillCompletesItsStream) {
    Ref<GameObject> go;
    LoadScene([&](Scene&) {
        go = GameObject::Create("Sleeper");
        go->SetActive(false);
    });
    int completions = 0;
    UpdateAsObservable(*go).Subscribe([] {}, [&] { ++completions; });
    // The object has been inactive since it was set up, so completion has to come from the
    // destruction alone.
    DestroyImmediate(*go);
    EXPECT_EQ(completions, 1);
}

TEST_F(FrameStreamsTest, SkipAndTakeCountTicksFromTheSubscription) {
    Ref<GameObject> go;
    LoadScene([&](Scene&) { go = GameObject::Create("Conductor"); });
    std::vector<int> frames;
    UpdateAsObservable(*go).Skip(2).Take(1).Subscribe([&] { frames.push_back(Time::frameCount()); });
    Frames(6);
    // The ticks of frames 1 and 2 are skipped, frame 3 passes, and Take(1) then ends the stream,
    // so frames 4 to 6 add nothing.
    EXPECT_EQ(frames, (std::vector<int>{3}));
}

TEST_F(FrameStreamsTest, FixedAndLateStreamsFollowTheirPhases) {
    Ref<GameObject> go;
    LoadScene([&](Scene&) { go = GameObject::Create("Body"); });
    int fixed = 0;
    FixedUpdateAsObservable(*go).Subscribe([&] { ++fixed; });
    // Late is subscribed before update, so finding "update" first in the list shows that the phase
    // decides, not the order of subscribing.
    LateUpdateAsObservable(*go).Subscribe([this] { events.push_back("late"); });
    UpdateAsObservable(*go).Subscribe([this] { events.push_back("update"); });
    Frames(60);  // one second at the default 0.02 s physics step
    EXPECT_EQ(fixed, 50);
    ASSERT_EQ(events.size(), 120u);
    EXPECT_EQ(events[0], "update");
    EXPECT_EQ(events[1], "late");
}

TEST_F(FrameStreamsTest, AThrowingSubscriberIsLoggedNamingTheObjectAndKeepsTicking) {
    Ref<Ticker> t;
    LoadScene([&](Scene&) {
        auto go = GameObject::Create("Clumsy");
        t = AddTicker(*go, "x");
        t->fail = true;
        AddTicker(*go, "y");
    });
    Frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"x", "y", "x", "y"}));
    EXPECT_EQ(log_.Count(LogLevel::Error, "'Clumsy'"), 2);
    EXPECT_EQ(log_.Count(LogLevel::Error, "tick failed"), 2);
}

TEST_F(FrameStreamsTest, ACopiedObjectHasItsOwnStream) {
    Ref<GameObject> original;
    LoadScene([&](Scene&) {
        original = GameObject::Create("Orb");
        AddTicker(*original, "orig");
    });
    Frames(1);
    Ref<GameObject> copy = Instantiate(*original);
    copy->GetComponent<Ticker>()->tag = "copy";
    events.clear();
    // In this frame the copy's Ticker starts and subscribes to the stream of its own object, still
    // in time for the same frame's tick.
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"orig", "copy"}));
    Destroy(*original);
    Frames(1);
    // The frame that destroys the original still ticks it, so the journal is emptied before the
    // frame that counts.
    events.clear();
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"copy"}));
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(FrameStreamsTest, ATriggerDestroyedOnItsOwnStopsTheStreamAndLeavesTheObjectSafe) {
    Ref<GameObject> go;
    LoadScene([&](Scene&) { go = GameObject::Create("Dancer"); });
    int ticks = 0;
    UpdateAsObservable(*go).Subscribe([&] { ++ticks; });
    Frames(1);
    Destroy(*go->GetComponent<ObservableUpdateTrigger>());
    Frames(2);  // the trigger is freed at the end of the first of these
    EXPECT_EQ(ticks, 2);
    // A new subscriber gets a new trigger; destroying the object later touches no freed one.
    UpdateAsObservable(*go).Subscribe([&] { ++ticks; });
    Frames(2);
    EXPECT_EQ(ticks, 4);
    DestroyImmediate(*go);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(FrameStreamsTest, AskingForTheStreamOfADestroyedObjectIsAMissingReference) {
    Ref<GameObject> go;
    LoadScene([&](Scene&) { go = GameObject::Create("Gone"); });
    // Taken while the object is alive, so the checked statement does not go through the Ref and
    // the error must come from UpdateAsObservable.
    GameObject& dead = *go;
    DestroyImmediate(dead);
    EXPECT_THROW(UpdateAsObservable(dead), MissingReferenceError);
}

}  // namespace
