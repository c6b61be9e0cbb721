#pragma once
// A repeating timer as a stream: ticks 0, 1, 2... every `seconds` of scaled game time (or of
// unscaled time), the first one period after subscribing. Each subscription is its own timer.
// Timers advance in the Timers phase of the frame; one made during frame F first advances in
// frame F+1. A frame that covers several periods fires one tick per period, in order. Scaled
// timers stop at time scale 0.
#include "engine/rx/observable.h"

namespace engine {

// Throws std::invalid_argument unless `seconds` is a positive, finite number. Subscribing
// needs a current engine context.
Observable<long long> Interval(double seconds, bool unscaled = false);

}  // namespace engine
