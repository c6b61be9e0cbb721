#pragma once
// A repeating timer as a stream: ticks 0, 1, 2... every `seconds` of scaled game time (or
// of real time when `unscaled`), the first one period after subscribing. Timing rules are
// those of IntervalTimers. Periods under a millisecond, or not finite, are refused with
// std::invalid_argument; subscribing needs an engine context.
#include "engine/rx/observable.h"

namespace engine {

Observable<long long> Interval(double seconds, bool unscaled = false);

}  // namespace engine
