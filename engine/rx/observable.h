#pragma once
// A stream of values that can be subscribed to. Observables are cheap handles: copies share
// the source, and operators return new handles, so chains read left to right:
//
//     UpdateAsObservable(*this).Skip(2).Take(1).Subscribe([this] { Wire(); }).AddTo(*this);
//
// Each subscription gets its own operator state (Skip and Take count per subscription).
// Every call into game code (subscribers, predicates, mappings) is guarded: a throw is
// logged once and the subscription stays; the value it was handling goes no further.
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/errors.h"
#include "engine/rx/disposable.h"
#include "engine/rx/filter_operator.h"
#include "engine/rx/first_operator.h"
#include "engine/rx/lambda_observer.h"
#include "engine/rx/map_operator.h"
#include "engine/rx/observable_source.h"
#include "engine/rx/observer.h"
#include "engine/rx/skip_operator.h"
#include "engine/rx/subscription.h"
#include "engine/rx/take_operator.h"

namespace engine {

template <typename T>
class Observable {
public:
    using value_type = T;

    // Empty: subscribing to it is an error (a stream field that was never set).
    Observable() = default;
    explicit Observable(std::shared_ptr<detail::ObservableSource<T>> source) : source_(std::move(source)) {}

    // A stream from a subscribe function: `subscribe(std::shared_ptr<Observer<T>>)` starts
    // delivering to the observer and returns the Disposable that stops it. The observer it
    // is given already guards game code, so the function may call it freely.
    template <typename F>
    static Observable Create(F subscribe) {
        return Observable(detail::MakeSource<T>(
            [fn = std::move(subscribe)](const std::shared_ptr<Observer<T>>& observer,
                                        const std::shared_ptr<Subscription>&) mutable -> Disposable {
                return fn(observer);
            }));
    }

    bool empty() const { return source_ == nullptr; }

    // --- subscribing ---
    // onNext takes `const T&` (for a reference type T, that reference) or nothing.
    template <typename OnNext>
    requires(std::is_invocable_v<OnNext&, const T&> || std::is_invocable_v<OnNext&>) Disposable
        Subscribe(OnNext onNext)
    const { return SubscribeWith(std::move(onNext), detail::NoHandler{}, detail::NoHandler{}); }
    // The second handler is an error handler if it takes std::exception_ptr or
    // const std::exception&, a completion handler if it takes nothing.
    template <typename OnNext, typename Second>
    Disposable Subscribe(OnNext onNext, Second second) const {
        if constexpr (std::is_invocable_v<Second&>)
            return SubscribeWith(std::move(onNext), detail::NoHandler{}, std::move(second));
        else
            return SubscribeWith(std::move(onNext), std::move(second), detail::NoHandler{});
    }
    template <typename OnNext, typename OnError, typename OnCompleted>
    Disposable Subscribe(OnNext onNext, OnError onError, OnCompleted onCompleted) const {
        return SubscribeWith(std::move(onNext), std::move(onError), std::move(onCompleted));
    }
    // A hand-written observer; its calls are guarded like any subscriber's.
    Disposable Subscribe(std::shared_ptr<Observer<T>> observer) const {
        if (!observer) throw std::invalid_argument("Subscribe was given a null observer");
        return SubscribeWith([observer](const T& value) { observer->OnNext(value); },
                             [observer](std::exception_ptr error) { observer->OnError(error); },
                             [observer] { observer->OnCompleted(); });
    }

    // --- operators ---
    template <typename Predicate>
    Observable<T> Filter(Predicate predicate) const {
        static_assert(std::is_invocable_r_v<bool, Predicate&, const T&>,
                      "Filter needs a predicate of the value");
        auto up = source();
        return Observable<T>(detail::MakeSource<T>(
            [up, predicate = std::move(predicate)](const std::shared_ptr<Observer<T>>& observer,
                                                   const std::shared_ptr<Subscription>& chain) {
                return up->Subscribe(
                    std::make_shared<detail::FilterObserver<T, Predicate>>(observer, predicate), chain);
            }));
    }

    template <typename F>
    Observable<detail::MapResult<F, T>> Map(F fn) const {
        using Out = detail::MapResult<F, T>;
        auto up = source();
        return Observable<Out>(
            detail::MakeSource<Out>([up, fn = std::move(fn)](const std::shared_ptr<Observer<Out>>& observer,
                                                             const std::shared_ptr<Subscription>& chain) {
                return up->Subscribe(std::make_shared<detail::MapObserver<T, Out, F>>(observer, fn), chain);
            }));
    }

    // Drops the first `count` values of each subscription.
    Observable<T> Skip(int count) const {
        if (count < 0)
            throw std::invalid_argument("Skip needs a count of 0 or more, not " + std::to_string(count));
        auto up = source();
        return Observable<T>(detail::MakeSource<T>([up, count](const std::shared_ptr<Observer<T>>& observer,
                                                               const std::shared_ptr<Subscription>& chain) {
            return up->Subscribe(std::make_shared<detail::SkipObserver<T>>(observer, count), chain);
        }));
    }

    // Passes `count` values, then completes and ends the subscription by itself. Take(0)
    // completes inside Subscribe without subscribing to the source.
    Observable<T> Take(int count) const {
        if (count < 0)
            throw std::invalid_argument("Take needs a count of 0 or more, not " + std::to_string(count));
        auto up = source();
        return Observable<T>(
            detail::MakeSource<T>([up, count](const std::shared_ptr<Observer<T>>& observer,
                                              const std::shared_ptr<Subscription>& chain) -> Disposable {
                if (count == 0) {
                    observer->OnCompleted();
                    return {};
                }
                return up->Subscribe(std::make_shared<detail::TakeObserver<T>>(observer, count, chain),
                                     chain);
            }));
    }

    // The first value, then completion. A source that completes without a value gives an
    // EmptySequenceError to onError (logged when there is no error handler).
    Observable<T> First() const {
        auto up = source();
        return Observable<T>(detail::MakeSource<T>(
            [up](const std::shared_ptr<Observer<T>>& observer, const std::shared_ptr<Subscription>& chain) {
                return up->Subscribe(std::make_shared<detail::FirstObserver<T>>(observer, chain), chain);
            }));
    }
    template <typename Predicate>
    Observable<T> First(Predicate predicate) const {
        return Filter(std::move(predicate)).First();
    }

    const std::shared_ptr<detail::ObservableSource<T>>& source() const {
        if (!source_)
            throw MissingReferenceError("subscribed to an empty Observable: it was never set to a stream");
        return source_;
    }

private:
    template <typename N, typename E, typename C>
    Disposable SubscribeWith(N onNext, E onError, C onCompleted) const {
        static_assert(std::is_invocable_v<N&, const T&> || std::is_invocable_v<N&>,
                      "onNext must take the value (as const T&) or nothing");
        auto& src = source();
        auto chain = std::make_shared<Subscription>();
        auto observer = std::make_shared<detail::LambdaObserver<T, N, E, C>>(
            chain, std::move(onNext), std::move(onError), std::move(onCompleted));
        chain->SetUpstream(src->Subscribe(observer, chain));
        return Disposable(chain);
    }

    std::shared_ptr<detail::ObservableSource<T>> source_;
};

}  // namespace engine
