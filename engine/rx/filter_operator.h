#pragma once
#include <memory>
#include <utility>

#include "engine/rx/delivery_context.h"
#include "engine/rx/operator_observer.h"

namespace engine::detail {

// Passes the values for which the predicate holds. A predicate that throws is logged and
// its value dropped; the subscription stays.
template <typename T, typename Predicate>
class FilterObserver final : public OperatorObserver<T, T> {
public:
    FilterObserver(std::shared_ptr<Observer<T>> downstream, Predicate predicate)
        : OperatorObserver<T, T>(std::move(downstream)), predicate_(std::move(predicate)) {}

    void OnNext(const T& value) override {
        GuardedCall("Filter", [&] {
            if (predicate_(value)) this->downstream_->OnNext(value);
        });
    }

private:
    Predicate predicate_;
};

}  // namespace engine::detail
