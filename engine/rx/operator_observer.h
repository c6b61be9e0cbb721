#pragma once
// Base of the per-subscription nodes that operators put between a source and a subscriber.
// Nodes own what is downstream of them, never what is upstream.
#include <exception>
#include <memory>
#include <utility>

#include "engine/rx/observer.h"

namespace engine::detail {

template <typename In, typename Out>
class OperatorObserver : public Observer<In> {
public:
    explicit OperatorObserver(std::shared_ptr<Observer<Out>> downstream)
        : downstream_(std::move(downstream)) {}
    void OnError(std::exception_ptr error) override { downstream_->OnError(error); }
    void OnCompleted() override { downstream_->OnCompleted(); }

protected:
    std::shared_ptr<Observer<Out>> downstream_;
};

}  // namespace engine::detail
