#pragma once
#include <memory>
#include <utility>

#include "engine/rx/operator_observer.h"
#include "engine/rx/subscription.h"

namespace engine::detail {

// Passes n values, then completes and ends the subscription by itself.
template <typename T>
class TakeObserver final : public OperatorObserver<T, T> {
public:
    TakeObserver(std::shared_ptr<Observer<T>> downstream, int count,
                 std::shared_ptr<Subscription> subscription)
        : OperatorObserver<T, T>(std::move(downstream)),
          remaining_(count),
          subscription_(std::move(subscription)) {}

    void OnNext(const T& value) override {
        if (done_) return;
        const bool last = --remaining_ <= 0;
        // Done before delivering: a value published from inside the last delivery must
        // not count as one more.
        if (last) done_ = true;
        this->downstream_->OnNext(value);
        if (last) {
            this->downstream_->OnCompleted();
            subscription_->Dispose();
        }
    }
    void OnError(std::exception_ptr error) override {
        if (done_) return;
        done_ = true;
        this->downstream_->OnError(error);
    }
    void OnCompleted() override {
        if (done_) return;
        done_ = true;
        this->downstream_->OnCompleted();
    }

private:
    int remaining_;
    bool done_ = false;
    std::shared_ptr<Subscription> subscription_;
};

}  // namespace engine::detail
