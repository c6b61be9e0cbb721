#include "engine/rx/interval.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/rx/interval_timers.h"

namespace engine {

Observable<long long> Interval(double seconds, bool unscaled) {
    if (!(seconds > 0) || !std::isfinite(seconds))
        throw std::invalid_argument("an interval needs a positive, finite period in seconds, got " +
                                    std::to_string(seconds));
    return Observable<long long>::Create(
        [seconds, unscaled](const std::shared_ptr<Observer<long long>>& observer,
                            const std::shared_ptr<Subscription>& subscription) {
            Engine::Current().GetSystem<IntervalTimers>().Start(seconds, unscaled, observer, subscription);
        });
}

}  // namespace engine
