#pragma once
// What an Observable subscribes to: a subject, a timer, an event, or an operator in front
// of another source.
#include <memory>
#include <utility>

#include "engine/rx/disposable.h"
#include "engine/rx/observer.h"
#include "engine/rx/subscription.h"

namespace engine::detail {

template <typename T>
class ObservableSource {
public:
    virtual ~ObservableSource() = default;
    // `chain` is the subscription of the whole chain, for operators that end it by
    // themselves. Returns what stops delivery to `observer`.
    virtual Disposable Subscribe(const std::shared_ptr<Observer<T>>& observer,
                                 const std::shared_ptr<Subscription>& chain) = 0;
};

template <typename T, typename F>
class FunctionSource final : public ObservableSource<T> {
public:
    explicit FunctionSource(F fn) : fn_(std::move(fn)) {}
    Disposable Subscribe(const std::shared_ptr<Observer<T>>& observer,
                         const std::shared_ptr<Subscription>& chain) override {
        return fn_(observer, chain);
    }

private:
    F fn_;
};

template <typename T, typename F>
std::shared_ptr<ObservableSource<T>> MakeSource(F fn) {
    return std::make_shared<FunctionSource<T, F>>(std::move(fn));
}

}  // namespace engine::detail
