/*
 * Ties a source's disposable to its chain, whichever of attaching and disposing happens first.
 */
#include "engine/rx/subscription.h"

#include <utility>

namespace engine {

void Subscription::SetUpstream(Disposable upstream) {
    if (isDisposed()) {
        upstream.Dispose();
        return;
    }
    upstream_ = std::move(upstream);
}

void Subscription::DisposeCore() {
    // Moved out first, so a re-entrant call finds upstream_ already empty.
    Disposable upstream = std::move(upstream_);
    upstream_ = Disposable();
    upstream.Dispose();
}

}  // namespace engine
