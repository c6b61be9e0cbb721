/*
 * Builds a frame wait that polls its own copy of the tween's handle.
 */
#include "engine/tween/tween_wait.h"

namespace engine {

FrameWait WaitForCompletion(const TweenHandle& tween, CancellationToken token) {
    return WaitUntil([tween] { return !tween.isActive() || tween.isComplete(); }, std::move(token));
}

}  // namespace engine
