/*
 * Swallows a fixed number of leading values, then forwards the rest; errors and completion pass
 * through at once, even mid-skip.
 */
#pragma once
#include <memory>
#include <utility>

#include "engine/rx/operator_observer.h"

namespace engine::detail {

// Drops the first n values of each subscription.
template <typename T>
class SkipObserver final : public OperatorObserver<T, T> {
public:
    SkipObserver(std::shared_ptr<Observer<T>> downstream, int count)
        : OperatorObserver<T, T>(std::move(downstream)), remaining_(count) {}

    void OnNext(const T& value) override {
        // With a count of 2, values a, b, c deliver only c; zero or negative counts skip nothing.
        if (remaining_ > 0) {
            --remaining_;
            return;
        }
        this->downstream_->OnNext(value);
    }

private:
    int remaining_;
};

}  // namespace engine::detail
