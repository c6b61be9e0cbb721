#pragma once
// Waiting for a tween from a task: `co_await WaitForCompletion(tween);`.
#include "engine/tasks/frame_wait.h"
#include "engine/tween/tween.h"

namespace engine {

// Ends once the tween is no longer running: completed, killed (by a call, its target's
// destruction or an error) or an empty handle. Checked once per frame in the tasks phase,
// which comes before the tween phase, so it ends the frame after the tween's end.
FrameWait WaitForCompletion(const TweenHandle& tween, CancellationToken token = {});

}  // namespace engine
