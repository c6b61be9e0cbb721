#pragma once
// The engine system that advances interval timers, in the frame's Timers phase (after the
// update callbacks). A timer made during frame F first advances in frame F+1, by that
// frame's delta, so its first tick comes on the first frame at or after one period from its
// creation. When one frame covers several periods the timer ticks once for each of them,
// in order, within that frame; the remainder carries over. Scaled timers stop at time
// scale 0; unscaled ones do not.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/rx/disposable.h"
#include "engine/rx/observer.h"
#include "engine/rx/subscription.h"

namespace engine {

class IntervalTimers final : public EngineSystem {
public:
    explicit IntervalTimers(Engine& engine);
    ~IntervalTimers() override;
    IntervalTimers(const IntervalTimers&) = delete;
    IntervalTimers& operator=(const IntervalTimers&) = delete;

    // Ticks 0, 1, 2... to `observer` every `periodSeconds`; disposing stops it. `chain` is
    // ended when the engine context goes, so its subscriber can tell the timer is over.
    Disposable Start(double periodSeconds, bool unscaled, std::shared_ptr<Observer<long long>> observer,
                     std::shared_ptr<Subscription> chain);

    // Timers that have not been stopped.
    std::size_t activeCount() const;

private:
    struct Timer;
    void Advance();

    Engine& engine_;
    Engine::HookId hook_;
    std::vector<std::shared_ptr<Timer>> timers_;
};

}  // namespace engine
