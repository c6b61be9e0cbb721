/*
 * Pushes integers into one Subject and checks what comes out of the operator chains built on its
 * observable. Tests subscribe first, push next and compare records last; most of them subscribe
 * through one helper that gathers values, error texts and completions in the fixture. Log output
 * is captured because an exception thrown inside a callback is reported there and does not come
 * back out of OnNext.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/rx/empty_sequence_error.h"
#include "engine/rx/subject.h"

using namespace engine;

namespace {

class OperatorsTest : public ::testing::Test {
protected:
    Subject<int> source;
    std::vector<int> got;
    int completed = 0;
    std::vector<std::string> errors;
    LogCapture log;

    // All streams recorded in one test append to the same got, errors and completed, so
    // expectations describe the combined result in delivery order. Many callers drop the returned
    // Disposable and still receive values: letting go of the handle does not end the subscription.
    Disposable Record(const Observable<int>& stream) {
        return stream.Subscribe([this](int v) { got.push_back(v); },
                                [this](const std::exception& e) { errors.push_back(e.what()); },
                                [this] { ++completed; });
    }
    void Push(std::initializer_list<int> values) {
        for (int v : values) source.OnNext(v);
    }
};

TEST_F(OperatorsTest, FilterMapSkipComposeInOrder) {
    Record(source.AsObservable()
               .Filter([](int v) { return v % 2 == 0; })
               .Map([](int v) { return v * 10; })
               .Skip(1));
    // The filter leaves 2, 4 and 6, the map makes them 20, 40 and 60, and Skip(1) drops the 20.
    // Skip counts what reaches it, so in front of the filter it would drop the 1 and let 20
    // through.
    Push({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(got, (std::vector<int>{40, 60}));
    source.OnCompleted();
    EXPECT_EQ(completed, 1);
}

TEST_F(OperatorsTest, MapCanChangeTheValueType) {
    std::vector<std::string> names;
    source.AsObservable()
        .Map([](int v) { return "#" + std::to_string(v); })
        .Subscribe([&](const std::string& s) { names.push_back(s); });
    Push({7, 8});
    EXPECT_EQ(names, (std::vector<std::string>{"#7", "#8"}));
}

TEST_F(OperatorsTest, TakeEndsTheSubscriptionByItselfAndCompletes) {
    Disposable d = Record(source.AsObservable().Take(2));
    // The 2 is delivered and also ends the stream, so the 3 finds no observer left.
    Push({1, 2, 3});
    EXPECT_EQ(got, (std::vector<int>{1, 2}));
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(d.isDisposed());
    EXPECT_FALSE(source.hasObservers());
}

TEST_F(OperatorsTest, TakeZeroCompletesInsideSubscribe) {
    // Nothing is pushed here, so completion must arrive before Subscribe returns, and the handle
    // comes back already disposed.
    Disposable d = Record(source.AsObservable().Take(0));
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(d.isDisposed());
    EXPECT_FALSE(source.hasObservers());
}

TEST_F(OperatorsTest, FirstTakesOneValueOptionallyMatchingAPredicate) {
    Record(source.AsObservable().First());
    Record(source.AsObservable().First([](int v) { return v > 2; }));
    // The plain First ends on 1. The one with a predicate passes over 1 and 2 and ends on 3, and
    // the 4 reaches neither.
    Push({1, 2, 3, 4});
    EXPECT_EQ(got, (std::vector<int>{1, 3}));
    EXPECT_EQ(completed, 2);
    EXPECT_TRUE(errors.empty());
}

TEST_F(OperatorsTest, FirstOfAStreamThatCompletesEmptyIsAnError) {
    Record(source.AsObservable().First());
    // Without an error handler, the error is logged.
    source.AsObservable().First().Subscribe([](int) {});
    // One completion meets two empty First streams: one error goes to the handler, the other to
    // the log. completed stays 0 because the error takes the place of the completion.
    source.OnCompleted();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "without a value"), 1);
}

TEST_F(OperatorsTest, ErrorsReachTheHandlerOnceAndEndTheSubscription) {
    std::exception_ptr seen;
    // This handler takes a std::exception_ptr, while the one in Record takes a const
    // std::exception&; Subscribe accepts both forms.
    Disposable d = source.AsObservable()
                       .Map([](int v) { return v; })
                       .Subscribe([](int) {}, [&](std::exception_ptr e) { seen = e; });
    source.OnError(std::runtime_error("source broke"));
    EXPECT_TRUE(seen != nullptr);
    EXPECT_TRUE(d.isDisposed());
    // A late subscriber gets the same end at once.
    Record(source.AsObservable());
    EXPECT_EQ(errors, (std::vector<std::string>{"source broke"}));
}

TEST_F(OperatorsTest, AThrowingPredicateMappingOrSubscriberIsLoggedAndTheSubscriptionStays) {
    Record(source.AsObservable()
               .Filter([](int v) {
                   if (v == 1) throw std::runtime_error("bad filter");
                   return true;
               })
               .Map([](int v) {
                   if (v == 2) throw std::runtime_error("bad map");
                   return v;
               }));
    source.AsObservable().Subscribe([](int v) {
        if (v == 3) throw std::runtime_error("bad subscriber");
    });
    // The 1 stops in the filter, the 2 stops in the map, and the 3 fails only in the second
    // subscription. Each failure costs that one value in that one subscription, so 3 and 4 still
    // reach got.
    Push({1, 2, 3, 4});
    EXPECT_EQ(got, (std::vector<int>{3, 4}));
    for (const char* what : {"bad filter", "bad map", "bad subscriber"})
        EXPECT_EQ(log.Count(LogLevel::Error, what), 1) << what;
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

TEST_F(OperatorsTest, BadArgumentsAreClearErrors) {
    // Counts are checked when the operator is applied, before anyone subscribes.
    EXPECT_THROW(source.AsObservable().Take(-1), std::invalid_argument);
    EXPECT_THROW(source.AsObservable().Skip(-3), std::invalid_argument);
    // A default-constructed Observable has no subject behind it. Adding an operator to it throws
    // at once, not only at a later Subscribe.
    EXPECT_THROW(Observable<int>().Subscribe([](int) {}), MissingReferenceError);
    EXPECT_THROW(Observable<int>().Filter([](int) { return true; }), MissingReferenceError);
}

TEST_F(OperatorsTest, ValueLessSubscribersAndCustomObservers) {
    int ticks = 0;
    source.AsObservable().Subscribe([&] { ++ticks; });
    struct Counter : Observer<int> {
        int sum = 0, ends = 0;
        void OnNext(const int& v) override { sum += v; }
        void OnError(std::exception_ptr) override {}
        void OnCompleted() override { ++ends; }
    };
    // The test keeps its own reference to the observer, so the totals can be read after the
    // subscription has ended.
    auto counter = std::make_shared<Counter>();
    Disposable d = source.AsObservable().Subscribe(counter);
    Push({2, 3});
    source.OnCompleted();
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(counter->sum, 5);
    EXPECT_EQ(counter->ends, 1);
    EXPECT_TRUE(d.isDisposed());
}

}  // namespace
