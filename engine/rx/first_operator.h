/*
 * Ends a stream after a single value: it forwards that value, completes downstream, then disposes
 * the subscription that the whole chain shares.
 */
#pragma once
#include <exception>
#include <memory>
#include <utility>

#include "engine/rx/empty_sequence_error.h"
#include "engine/rx/operator_observer.h"
#include "engine/rx/subscription.h"

namespace engine::detail {

// The first value, then completion; a source that completes first is an error.
template <typename T>
class FirstObserver final : public OperatorObserver<T, T> {
public:
    FirstObserver(std::shared_ptr<Observer<T>> downstream, std::shared_ptr<Subscription> subscription)
        : OperatorObserver<T, T>(std::move(downstream)), subscription_(std::move(subscription)) {}

    void OnNext(const T& value) override {
        if (done_) return;
        // Set before calling downstream, so a value raised again from inside the subscriber is
        // dropped instead of delivered as a second one.
        done_ = true;
        this->downstream_->OnNext(value);
        this->downstream_->OnCompleted();
        // Comes last because a LambdaObserver downstream ignores OnCompleted once the shared
        // subscription is disposed.
        subscription_->Dispose();
    }
    void OnError(std::exception_ptr error) override {
        if (done_) return;
        done_ = true;
        this->downstream_->OnError(error);
    }
    void OnCompleted() override {
        if (done_) return;
        done_ = true;
        this->downstream_->OnError(std::make_exception_ptr(EmptySequenceError()));
    }

private:
    bool done_ = false;
    std::shared_ptr<Subscription> subscription_;
};

}  // namespace engine::detail
