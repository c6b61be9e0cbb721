#include "engine/tween/tween_wait.h"

#include <memory>

namespace engine {

FrameWait WaitForCompletion(const TweenHandle& tween, CancellationToken token) {
    // The wait holds the tween; the check reads it through a handle that owns nothing.
    return WaitUntilDone(
        tween.core(),
        [](const void* core) {
            const TweenHandle handle(std::shared_ptr<TweenCore>(
                std::shared_ptr<TweenCore>(), static_cast<TweenCore*>(const_cast<void*>(core))));
            return !handle.isActive() || handle.isComplete();
        },
        std::move(token));
}

}  // namespace engine
