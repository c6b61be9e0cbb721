/*
 * Turns events into streams and checks who holds on to whom. Subscribing adds a handler to the
 * event, and a dispose or a stream that finishes removes it; raising the event passes its
 * arguments down the chain at once. When an owner is given, the subscription must leave the event
 * alone after the owner is gone, because the event is a member of it and is freed with it.
 */
#include "engine/rx/from_event.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/core/event.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

TEST(FromEventTest, SubscribingAddsAHandlerAndDisposingRemovesIt) {
    Event<int> scored;
    std::vector<int> got;
    Disposable d =
        FromEvent(scored).Filter([](int v) { return v > 0; }).Subscribe([&](int v) { got.push_back(v); });
    EXPECT_EQ(scored.handlerCount(), 1u);
    scored.Raise(3);
    scored.Raise(-1);
    d.Dispose();
    EXPECT_EQ(scored.handlerCount(), 0u);
    scored.Raise(4);
    EXPECT_EQ(got, (std::vector<int>{3}));

    // A subscription that ends by itself lets go of the event too.
    FromEvent(scored).First().Subscribe([&](int v) { got.push_back(v); });
    // First ends with 5 and removes its handler, so 6 reaches nobody.
    scored.Raise(5);
    scored.Raise(6);
    EXPECT_EQ(got, (std::vector<int>{3, 5}));
    EXPECT_EQ(scored.handlerCount(), 0u);
}

TEST(FromEventTest, ValuesOfNoneOneOrSeveralArguments) {
    Event<> released;
    Event<std::string&> renamed;
    Event<int, const std::string&> both;
    int releases = 0;
    std::vector<std::string> seen;
    // The value's shape follows the argument count: Unit for none, the argument itself for one, a
    // tuple for several. References stay references, so the second handler can edit the caller's
    // string.
    FromEvent(released).Subscribe([&](Unit) { ++releases; });
    FromEvent(renamed).Subscribe([&](std::string& s) { s += "!"; });
    FromEvent(both).Subscribe([&](const std::tuple<int, const std::string&>& t) {
        seen.push_back(std::to_string(std::get<0>(t)) + std::get<1>(t));
    });
    released.Raise();
    std::string name = "orb";
    renamed.Raise(name);
    // The literal becomes a temporary string that lives until Raise returns. The tuple merely
    // refers to it, so a handler has to copy what it wants to keep, as this one does.
    both.Raise(2, "x");
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(name, "orb!");
    EXPECT_EQ(seen, (std::vector<std::string>{"2x"}));
}

struct Speaker : Component {
    Event<> OnBeat;
};

class FromEventOwnerTest : public testing_support::EngineTest {};

TEST_F(FromEventOwnerTest, AnOwnedEventIsLeftAloneOnceItsOwnerIsGone) {
    Ref<Speaker> speaker;
    LoadScene([&](Scene&) { speaker = GameObject::Create("Speaker")->AddComponent<Speaker>(); });
    int beats = 0;
    Disposable d = FromEvent(speaker->OnBeat, *speaker).Subscribe([&] {
        ++beats;
        throw std::runtime_error("beat handler failed");
    });
    speaker->OnBeat.Raise();
    EXPECT_EQ(beats, 1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "'Speaker' (Speaker)"), 1);

    Destroy(speaker->gameObject());
    Frames(1);  // the component and its event are released here
    // The event is freed by now, so Dispose may mark the subscription as ended but must not reach
    // for the handler list.
    d.Dispose();
    EXPECT_TRUE(d.isDisposed());
}

TEST_F(FromEventOwnerTest, SubscribingToTheEventOfADestroyedOwnerCompletesAtOnce) {
    Ref<Speaker> speaker;
    LoadScene([&](Scene&) { speaker = GameObject::Create("Speaker")->AddComponent<Speaker>(); });
    Speaker& dead = *speaker;
    DestroyImmediate(dead.gameObject());  // callbacks now, memory at the end of the frame
    int completions = 0;
    Disposable d = FromEvent(dead.OnBeat, dead).Subscribe([] {}, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(dead.OnBeat.handlerCount(), 0u);
}

}  // namespace
