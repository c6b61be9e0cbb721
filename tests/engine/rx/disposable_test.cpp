/*
 * Pins down how subscriptions end. A Disposable runs its action once, whichever copy is disposed
 * first; a CompositeDisposable holds several and ends them together; AddTo ties one to a group, a
 * component or a game object. The tests count runs of small lambdas, and the last one adds a scene
 * and frames, because an ordinary destroy takes effect at the end of a frame.
 */
#include "engine/rx/disposable.h"

#include <gtest/gtest.h>

#include "engine/rx/composite_disposable.h"
#include "engine/rx/subject.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

struct Host : Component {};

TEST(DisposableTest, DisposeRunsOnceAcrossCopiesAndEmptyDoesNothing) {
    int runs = 0;
    Disposable d = Disposable::Create([&] { ++runs; });
    Disposable copy = d;
    EXPECT_FALSE(d.isDisposed());
    // Copies share one state, so disposing this one also marks d, and the later d.Dispose() finds
    // nothing left to run.
    copy.Dispose();
    d.Dispose();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(d.isDisposed());

    Disposable empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_NO_THROW(empty.Dispose());
    CompositeDisposable group;
    Disposable::Empty().AddTo(group);
    EXPECT_EQ(group.count(), 0u);
}

TEST(DisposableTest, AThrowingDisposeActionIsLoggedAndCountsAsDisposed) {
    LogCapture log;
    Disposable d = Disposable::Create([] { throw std::runtime_error("cleanup failed"); });
    // The exception stays inside Dispose and goes to the log, so a failing cleanup does not
    // interrupt the caller.
    d.Dispose();
    EXPECT_TRUE(d.isDisposed());
    EXPECT_EQ(log.Count(LogLevel::Error, "cleanup failed"), 1);
}

TEST(CompositeDisposableTest, ClearKeepsTheGroupUsableDisposeEndsLaterAdditionsAtOnce) {
    int a = 0, b = 0, c = 0;
    CompositeDisposable group;
    group.Add(Disposable::Create([&] { ++a; }));
    group.Clear();
    EXPECT_EQ(a, 1);
    EXPECT_FALSE(group.isDisposed());

    Disposable::Create([&] { ++b; }).AddTo(group);
    EXPECT_EQ(group.count(), 1u);
    EXPECT_EQ(b, 0);
    group.Dispose();
    EXPECT_EQ(b, 1);
    // After Dispose the group takes no more members: the new one is ended inside Add, so c is 1 at
    // once and the count stays 0. A late subscription therefore cannot outlive its group.
    group.Add(Disposable::Create([&] { ++c; }));
    EXPECT_EQ(c, 1);
    EXPECT_EQ(group.count(), 0u);
}

TEST(CompositeDisposableTest, ACopyIsEmptyAndTheOriginalKeepsItsSubscriptions) {
    int ended = 0;
    auto original = std::make_unique<CompositeDisposable>();
    original->Add(Disposable::Create([&] { ++ended; }));
    {
        // If a copy took over the members, its end would run the action while the original still
        // relies on the subscription.
        CompositeDisposable copy(*original);
        EXPECT_EQ(copy.count(), 0u);
        copy.Dispose();
        CompositeDisposable assigned;
        assigned = *original;
        EXPECT_EQ(assigned.count(), 0u);
    }
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(original->count(), 1u);
    original.reset();  // a group that goes away ends what it holds
    EXPECT_EQ(ended, 1);
}

TEST(CompositeDisposableTest, AMemberThatClearsItsOwnGroupWhileBeingClearedIsSafe) {
    CompositeDisposable group;
    int ended = 0;
    Subject<int> ticks;
    // The transition pattern: a subscription in the group clears the group when it completes.
    ticks.AsObservable().Take(1).Subscribe([] {}, [&] { group.Clear(); }).AddTo(group);
    Disposable::Create([&] { ++ended; }).AddTo(group);
    // The tick completes the Take(1), whose completion handler clears the group holding the very
    // subscription that is running. Clear has to cope with that and still end the second member
    // once.
    ticks.OnNext(1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(group.count(), 0u);
    // Take(0) completes inside Subscribe, before it could be added: nothing is left over.
    Subject<int>().AsObservable().Take(0).Subscribe([] {}, [&] { group.Clear(); }).AddTo(group);
    EXPECT_EQ(group.count(), 0u);
}

class DisposableLifetimeTest : public testing_support::EngineTest {};

TEST_F(DisposableLifetimeTest, AddToEndsWithTheObjectOfAComponentOrOfItself) {
    Ref<Host> host;
    Ref<GameObject> other;
    LoadScene([&](Scene&) {
        host = GameObject::Create("Host")->AddComponent<Host>();
        other = GameObject::Create("Other");
    });
    int byComponent = 0, byObject = 0, survivor = 0;
    Disposable a = Disposable::Create([&] { ++byComponent; }).AddTo(*host);
    Disposable b = Disposable::Create([&] { ++byObject; }).AddTo(host->gameObject());
    Disposable::Create([&] { ++survivor; }).AddTo(*other);
    Disposable early = Disposable::Create([] {}).AddTo(*host);
    early.Dispose();  // ended early: destroying the object later must not trip over it

    Destroy(host->gameObject());
    EXPECT_EQ(byComponent, 0);  // destroy is deferred to the end of the frame
    Frames(1);
    EXPECT_EQ(byComponent, 1);
    EXPECT_EQ(byObject, 1);
    EXPECT_EQ(survivor, 0);
    EXPECT_TRUE(a.isDisposed() && b.isDisposed());

    // Binding to an object that is already gone ends at once.
    GameObject& dead = *other;
    // The memory lasts until the end of the frame, so the plain reference can still be used below.
    // This call also runs the action bound to the object earlier, which is why survivor ends at 1.
    DestroyImmediate(dead);
    int late = 0;
    Disposable::Create([&] { ++late; }).AddTo(dead);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(survivor, 1);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

}  // namespace
