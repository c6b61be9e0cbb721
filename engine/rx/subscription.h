#pragma once
// The shared state of one subscription. The subscriber makes it, operators that end the
// subscription by themselves (Take, First) dispose it, and the source attaches the way to
// stop delivering. It never owns the observers, so chains of operators have no cycles.
#include <functional>

#include "engine/rx/disposable.h"

namespace engine {

class Subscription final : public DisposableCore {
public:
    // Runs `detach` when the subscription is disposed, or at once if it already is.
    void SetDetach(std::function<void()> detach);

private:
    void DisposeCore() override;
    std::function<void()> detach_;
};

}  // namespace engine
