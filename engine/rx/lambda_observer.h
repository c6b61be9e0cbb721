#pragma once
// The subscriber at the end of a chain: calls game code guarded, stops at the first
// terminal event, and ends its subscription then.
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/rx/delivery_context.h"
#include "engine/rx/observer.h"
#include "engine/rx/subscription.h"

namespace engine::detail {

struct NoHandler {};

template <typename T, typename OnNextFn, typename OnErrorFn, typename OnCompletedFn>
class LambdaObserver final : public Observer<T> {
public:
    LambdaObserver(std::shared_ptr<Subscription> subscription, OnNextFn onNext, OnErrorFn onError,
                   OnCompletedFn onCompleted)
        : subscription_(std::move(subscription)),
          onNext_(std::move(onNext)),
          onError_(std::move(onError)),
          onCompleted_(std::move(onCompleted)) {}

    void OnNext(const T& value) override {
        if (stopped_ || subscription_->isDisposed()) return;
        // An exception is logged and this subscription stays: one bad frame or message
        // must not silently end a behaviour for the rest of the object's life.
        GuardedCall("subscriber", [&] {
            if constexpr (std::is_invocable_v<OnNextFn&, const T&>)
                onNext_(value);
            else
                onNext_();
        });
    }

    void OnError(std::exception_ptr error) override {
        if (stopped_ || subscription_->isDisposed()) return;
        stopped_ = true;
        if constexpr (std::is_same_v<OnErrorFn, NoHandler>) {
            // No handler: the error goes to the log like any other failure.
            GuardedCall("stream", [&] { std::rethrow_exception(error); });
        } else if constexpr (std::is_invocable_v<OnErrorFn&, std::exception_ptr>) {
            GuardedCall("error handler", [&] { onError_(error); });
        } else {
            // A handler of std::exception; anything else is logged as unknown.
            GuardedCall("error handler", [&] {
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception& e) {
                    onError_(e);
                }
            });
        }
        subscription_->Dispose();
    }

    void OnCompleted() override {
        if (stopped_ || subscription_->isDisposed()) return;
        stopped_ = true;
        if constexpr (!std::is_same_v<OnCompletedFn, NoHandler>)
            GuardedCall("completion handler", onCompleted_);
        subscription_->Dispose();
    }

private:
    std::shared_ptr<Subscription> subscription_;
    OnNextFn onNext_;
    [[no_unique_address]] OnErrorFn onError_;
    [[no_unique_address]] OnCompletedFn onCompleted_;
    bool stopped_ = false;
};

}  // namespace engine::detail
