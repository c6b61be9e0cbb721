#include "engine/rx/interval.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/rx/interval_timers.h"

namespace engine {

namespace {
// Below this a frame would have to fire thousands of ticks; it is a mistake, not a timer.
constexpr double kShortestPeriod = 0.001;
}  // namespace

Observable<long long> Interval(double seconds, bool unscaled) {
    if (!std::isfinite(seconds) || seconds < kShortestPeriod)
        throw std::invalid_argument("Interval needs a period of at least 0.001 seconds, not " +
                                    std::to_string(seconds));
    return Observable<long long>(detail::MakeSource<long long>(
        [seconds, unscaled](const std::shared_ptr<Observer<long long>>& observer,
                            const std::shared_ptr<Subscription>& chain) {
            return Engine::Current().GetSystem<IntervalTimers>().Start(seconds, unscaled, observer, chain);
        }));
}

}  // namespace engine
