/*
 * Pins down how a Subject delivers: the order of subscribers, changes to their list made from
 * inside a callback, nested pushes, throwing callbacks, completion, and the copying, moving and
 * destruction of the subject. Most tests write tagged values to one journal, such as a1 when
 * subscriber a sees 1, so a single comparison checks both who was called and in what order.
 */
#include "engine/rx/subject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"

using namespace engine;

namespace {

class SubjectTest : public ::testing::Test {
protected:
    Subject<int> subject;
    std::vector<std::string> journal;
    LogCapture log;

    // The tag is captured by copy because the returned function outlives this call. It also holds
    // the fixture pointer, so it must not run after the fixture is gone.
    std::function<void(int)> Note(std::string tag) {
        return [this, tag](int v) { journal.push_back(tag + std::to_string(v)); };
    }
};

TEST_F(SubjectTest, SubscribersRunInSubscriptionOrder) {
    for (const char* tag : {"a", "b", "c"}) subject.AsObservable().Subscribe(Note(tag));
    subject.OnNext(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a1", "b1", "c1"}));
}

TEST_F(SubjectTest, ASubscriberAddedDuringDeliveryWaitsForTheNextValue) {
    bool added = false;
    subject.AsObservable().Subscribe([&](int v) {
        journal.push_back("a" + std::to_string(v));
        // The flag keeps the second value from adding yet another subscriber. The round that is
        // delivering 1 must not pick up the new entry, so the journal has late2 but no late1.
        if (!added) {
            added = true;
            subject.AsObservable().Subscribe(Note("late"));
        }
    });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a1", "a2", "late2"}));
}

TEST_F(SubjectTest, ASubscriberDisposedDuringDeliveryGetsNothingFurther) {
    // Both handles are declared before the subscriptions because the first callback captures them
    // by reference. Nothing is pushed until both have been assigned.
    Disposable self, later;
    self = subject.AsObservable().Subscribe([&](int v) {
        journal.push_back("self" + std::to_string(v));
        // A subscriber may dispose itself while its own callback runs; the round must still go on
        // to the entries behind it, as other1 shows.
        self.Dispose();
        later.Dispose();  // not yet called for this value: it must not be
    });
    later = subject.AsObservable().Subscribe(Note("later"));
    subject.AsObservable().Subscribe(Note("other"));
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"self1", "other1", "other2"}));
    EXPECT_TRUE(self.isDisposed() && later.isDisposed());
}

TEST_F(SubjectTest, AValuePushedFromASubscriberIsDeliveredInFullFirst) {
    subject.AsObservable().Subscribe([&](int v) {
        journal.push_back("a" + std::to_string(v));
        // The nested call runs a whole round before it returns, giving a2 and b2, and only then
        // does the outer round reach b with the 1. Later subscribers can therefore see values out
        // of push order. The check on v ends the recursion.
        if (v == 1) subject.OnNext(2);
    });
    subject.AsObservable().Subscribe(Note("b"));
    subject.OnNext(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a1", "a2", "b2", "b1"}));
}

TEST_F(SubjectTest, AThrowingSubscriberIsLoggedOnceAndEveryoneKeepsReceiving) {
    subject.AsObservable().Subscribe([&](int v) {
        journal.push_back("t" + std::to_string(v));
        throw std::runtime_error("subscriber exploded");
    });
    subject.AsObservable().Subscribe(Note("b"));
    // The first subscriber writes to the journal before it throws, so t2 proves that its
    // subscription outlived the first exception. Two values make two throws and two log entries.
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"t1", "b1", "t2", "b2"}));
    EXPECT_EQ(log.Count(LogLevel::Error, "subscriber exploded"), 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(SubjectTest, CompletionEndsEveryoneAndLateSubscribersCompleteAtOnce) {
    int ends = 0;
    Disposable d = subject.AsObservable().Subscribe(Note("a"), [&] { ++ends; });
    subject.OnCompleted();
    // A value pushed after completion is ignored without an error.
    subject.OnNext(1);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(d.isDisposed());
    EXPECT_FALSE(subject.hasObservers());
    // The completion callback runs inside this call and raises ends from 1 to 2.
    Disposable late = subject.AsObservable().Subscribe(Note("late"), [&] { ++ends; });
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(late.isDisposed());
}

TEST_F(SubjectTest, DisposingRemovesTheSubscriberAndAGoneSubjectEndsSubscriptionsSilently) {
    Disposable d = subject.AsObservable().Subscribe(Note("a"));
    EXPECT_TRUE(subject.hasObservers());
    d.Dispose();
    EXPECT_FALSE(subject.hasObservers());

    int ends = 0;
    Observable<int> stream;
    Disposable orphan;
    {
        // The stream outlives this subject. Destroying the subject disposes orphan without calling
        // its completion callback, so ends stays 0. Subscribing to the stream afterwards gives a
        // disposed handle and does not throw, unlike an Observable that never had a subject.
        Subject<int> local;
        stream = local.AsObservable();
        orphan = stream.Subscribe(Note("o"), [&] { ++ends; });
    }
    EXPECT_TRUE(orphan.isDisposed());
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(stream.Subscribe(Note("o")).isDisposed());
}

TEST_F(SubjectTest, ACopiedSubjectStartsWithoutSubscribersAMovedOneTakesThemAlong) {
    subject.AsObservable().Subscribe(Note("a"));
    Subject<int> copy(subject);
    EXPECT_FALSE(copy.hasObservers());
    copy.OnNext(5);
    EXPECT_TRUE(journal.empty());

    // Subjects kept in a growing container must not lose their subscribers.
    std::vector<Subject<int>> many(1);
    many[0].AsObservable().Subscribe(Note("m"));
    // Growing to 21 elements makes the vector reallocate. It copies elements instead of moving
    // them when a copyable type has a move constructor that may throw, and a copied Subject has no
    // subscribers, so the move must stay noexcept.
    for (int i = 0; i < 20; ++i) many.emplace_back();
    many[0].OnNext(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"m1"}));
}

TEST_F(SubjectTest, ReferenceValuesArePassedWithoutCopies) {
    struct Body {
        int hits = 0;
        Body() = default;
        // The deleted copy constructor turns any copy of the value on the way through the subject,
        // filter and callback into a compile error.
        Body(const Body&) = delete;
    };
    Subject<Body&> contacts;
    contacts.AsObservable().Filter([](Body& b) { return b.hits >= 0; }).Subscribe([](Body& b) { ++b.hits; });
    Body body;
    contacts.OnNext(body);
    contacts.OnNext(body);
    EXPECT_EQ(body.hits, 2);
}

}  // namespace
