#include "engine/rx/subscription.h"

#include <utility>

namespace engine {

void Subscription::SetDetach(std::function<void()> detach) {
    if (isDisposed()) {
        if (detach) detach();
        return;
    }
    detach_ = std::move(detach);
}

void Subscription::DisposeCore() {
    auto detach = std::move(detach_);
    detach_ = nullptr;
    if (detach) detach();
}

}  // namespace engine
