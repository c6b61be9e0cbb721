#pragma once
// The shared state of one subscription chain. Subscribe makes it, operators that end the
// chain by themselves (Take, First) dispose it, and it ends what the source gave back. It
// never owns the observers, so chains of operators have no ownership cycles.
#include "engine/rx/disposable.h"

namespace engine {

class Subscription final : public DisposableCore {
public:
    // What to end with this subscription; ended at once if the subscription already ended
    // (a chain may finish while it is still being subscribed, as Take(0) does).
    void SetUpstream(Disposable upstream);

private:
    void DisposeCore() override;
    Disposable upstream_;
};

}  // namespace engine
