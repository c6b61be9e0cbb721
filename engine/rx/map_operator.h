#pragma once
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/rx/delivery_context.h"
#include "engine/rx/operator_observer.h"

namespace engine::detail {

// The value type a mapping gives: lvalue references stay references (no copy), anything
// else becomes a plain value.
template <typename F, typename T>
using MapResult =
    std::conditional_t<std::is_lvalue_reference_v<std::invoke_result_t<F&, const T&>>,
                       std::invoke_result_t<F&, const T&>, std::decay_t<std::invoke_result_t<F&, const T&>>>;

// A mapping that throws is logged and its value dropped; the subscription stays.
template <typename T, typename Out, typename F>
class MapObserver final : public OperatorObserver<T, Out> {
public:
    MapObserver(std::shared_ptr<Observer<Out>> downstream, F fn)
        : OperatorObserver<T, Out>(std::move(downstream)), fn_(std::move(fn)) {}

    void OnNext(const T& value) override {
        GuardedCall("Map", [&] { this->downstream_->OnNext(fn_(value)); });
    }

private:
    F fn_;
};

}  // namespace engine::detail
