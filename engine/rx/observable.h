#pragma once
// A stream of values: subscribe with up to three handlers (value, error, completion) and get
// a Disposable that ends the subscription. Operators compose as methods:
//
//     UpdateAsObservable(*this).Filter(pressed).Take(1).Subscribe([&] { Jump(); }).AddTo(*this);
//
// Each subscription builds its own small chain of nodes once; delivering a value then only
// makes virtual calls down the chain, with no copies and no allocation.
#include <concepts>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/rx/disposable.h"
#include "engine/rx/filter_operator.h"
#include "engine/rx/first_operator.h"
#include "engine/rx/lambda_observer.h"
#include "engine/rx/map_operator.h"
#include "engine/rx/observer.h"
#include "engine/rx/skip_operator.h"
#include "engine/rx/subscription.h"
#include "engine/rx/take_operator.h"

namespace engine {

namespace detail {

template <typename T>
class ObservableSource {
public:
    virtual ~ObservableSource() = default;
    virtual void Subscribe(const std::shared_ptr<Observer<T>>& observer,
                           const std::shared_ptr<Subscription>& subscription) const = 0;
};

template <typename T, typename F>
class FunctionSource final : public ObservableSource<T> {
public:
    explicit FunctionSource(F fn) : fn_(std::move(fn)) {}
    void Subscribe(const std::shared_ptr<Observer<T>>& observer,
                   const std::shared_ptr<Subscription>& subscription) const override {
        fn_(observer, subscription);
    }

private:
    F fn_;
};

}  // namespace detail

template <typename T>
class Observable {
public:
    using ValueType = T;

    // No source: subscribing to it is an error.
    Observable() = default;

    // A source: `subscribe(observer, subscription)` starts delivering to `observer` and
    // tells `subscription` how to stop (Subscription::SetDetach).
    template <typename F>
    static Observable Create(F subscribe) {
        Observable result;
        result.source_ = std::make_shared<const detail::FunctionSource<T, F>>(std::move(subscribe));
        return result;
    }

    bool empty() const { return source_ == nullptr; }

    // For sources and operators: attach an observer under an existing subscription.
    void SubscribeCore(const std::shared_ptr<Observer<T>>& observer,
                       const std::shared_ptr<Subscription>& subscription) const {
        RequireSource();
        source_->Subscribe(observer, subscription);
    }

    Disposable Subscribe(std::shared_ptr<Observer<T>> observer) const {
        if (!observer) throw std::invalid_argument("subscribing a null observer");
        return SubscribeWith([observer](const T& value) { observer->OnNext(value); },
                             [observer](std::exception_ptr error) { observer->OnError(error); },
                             [observer] { observer->OnCompleted(); });
    }

    // onNext takes the value (const T&) or nothing.
    template <typename OnNext>
        requires(std::is_invocable_v<OnNext&, const T&> || std::is_invocable_v<OnNext&>)
    Disposable Subscribe(OnNext onNext) const {
        return SubscribeWith(std::move(onNext), detail::NoHandler{}, detail::NoHandler{});
    }

    // The second handler is onCompleted if it takes nothing, else onError (taking a
    // std::exception_ptr or a const std::exception&).
    template <typename OnNext, typename Second>
        requires(std::is_invocable_v<OnNext&, const T&> || std::is_invocable_v<OnNext&>)
    Disposable Subscribe(OnNext onNext, Second second) const {
        if constexpr (std::is_invocable_v<Second&>)
            return SubscribeWith(std::move(onNext), detail::NoHandler{}, std::move(second));
        else
            return SubscribeWith(std::move(onNext), std::move(second), detail::NoHandler{});
    }

    template <typename OnNext, typename OnError, typename OnCompleted>
        requires(std::is_invocable_v<OnNext&, const T&> || std::is_invocable_v<OnNext&>)
    Disposable Subscribe(OnNext onNext, OnError onError, OnCompleted onCompleted) const {
        return SubscribeWith(std::move(onNext), std::move(onError), std::move(onCompleted));
    }

    // --- operators ---

    template <typename Predicate>
    Observable<T> Filter(Predicate predicate) const {
        static_assert(std::is_invocable_r_v<bool, Predicate&, const T&>,
                      "Filter needs a predicate that takes the value and returns bool");
        RequireSource();
        return Observable<T>::Create(
            [source = *this, predicate](const std::shared_ptr<Observer<T>>& observer,
                                        const std::shared_ptr<Subscription>& subscription) {
                source.SubscribeCore(std::make_shared<detail::FilterObserver<T, Predicate>>(observer, predicate),
                                     subscription);
            });
    }

    template <typename F>
    Observable<detail::MapResult<F, T>> Map(F fn) const {
        static_assert(std::is_invocable_v<F&, const T&>, "Map needs a function that takes the value");
        static_assert(!std::is_void_v<std::invoke_result_t<F&, const T&>>, "Map needs a function that returns a value");
        using Out = detail::MapResult<F, T>;
        RequireSource();
        return Observable<Out>::Create(
            [source = *this, fn](const std::shared_ptr<Observer<Out>>& observer,
                                 const std::shared_ptr<Subscription>& subscription) {
                source.SubscribeCore(std::make_shared<detail::MapObserver<T, Out, F>>(observer, fn), subscription);
            });
    }

    Observable<T> Skip(int count) const {
        RequireCount("Skip", count);
        RequireSource();
        if (count == 0) return *this;
        return Observable<T>::Create([source = *this, count](const std::shared_ptr<Observer<T>>& observer,
                                                              const std::shared_ptr<Subscription>& subscription) {
            source.SubscribeCore(std::make_shared<detail::SkipObserver<T>>(observer, count), subscription);
        });
    }

    // n values, then completion; the subscription ends by itself. Take(0) completes at
    // once, inside Subscribe, without subscribing to the source.
    Observable<T> Take(int count) const {
        RequireCount("Take", count);
        RequireSource();
        return Observable<T>::Create([source = *this, count](const std::shared_ptr<Observer<T>>& observer,
                                                              const std::shared_ptr<Subscription>& subscription) {
            if (count == 0) {
                observer->OnCompleted();
                subscription->Dispose();
                return;
            }
            source.SubscribeCore(std::make_shared<detail::TakeObserver<T>>(observer, count, subscription),
                                 subscription);
        });
    }

    // The first value, then completion. Completing without a value is an EmptySequenceError.
    Observable<T> First() const {
        RequireSource();
        return Observable<T>::Create([source = *this](const std::shared_ptr<Observer<T>>& observer,
                                                       const std::shared_ptr<Subscription>& subscription) {
            source.SubscribeCore(std::make_shared<detail::FirstObserver<T>>(observer, subscription), subscription);
        });
    }

    template <typename Predicate>
    Observable<T> First(Predicate predicate) const {
        return Filter(std::move(predicate)).First();
    }

private:
    template <typename N, typename E, typename C>
    Disposable SubscribeWith(N onNext, E onError, C onCompleted) const {
        RequireSource();
        auto subscription = std::make_shared<Subscription>();
        auto leaf = std::make_shared<detail::LambdaObserver<T, N, E, C>>(subscription, std::move(onNext),
                                                                        std::move(onError), std::move(onCompleted));
        source_->Subscribe(leaf, subscription);
        return Disposable(subscription);
    }

    void RequireSource() const {
        if (!source_) throw std::logic_error("this stream has no source (a default-made Observable)");
    }
    static void RequireCount(const char* op, int count) {
        if (count < 0) throw std::invalid_argument(std::string(op) + " needs a count of 0 or more, got " + std::to_string(count));
    }

    std::shared_ptr<const detail::ObservableSource<T>> source_;
};

}  // namespace engine
