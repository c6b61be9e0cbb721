#include "engine/rx/interval_timers.h"

#include <algorithm>
#include <utility>

#include "engine/rx/delivery_context.h"

namespace engine {

struct IntervalTimers::Timer {
    double period = 0;
    bool unscaled = false;
    int createdFrame = 0;
    double elapsed = 0;
    long long ticks = 0;
    bool live = true;
    std::shared_ptr<Observer<long long>> observer;
    std::shared_ptr<Subscription> chain;
};

namespace {

class TimerStop final : public DisposableCore {
public:
    explicit TimerStop(std::weak_ptr<bool> live) : live_(std::move(live)) {}

private:
    void DisposeCore() override {
        if (auto live = live_.lock()) *live = false;
    }
    std::weak_ptr<bool> live_;
};

// Float frame times summed over many frames land a hair short of an exact period.
constexpr double kTolerance = 1e-6;

}  // namespace

IntervalTimers::IntervalTimers(Engine& engine)
    : engine_(engine), hook_(engine.AddPhaseHook(FramePhase::Timers, [this] { Advance(); })) {}

IntervalTimers::~IntervalTimers() {
    engine_.RemovePhaseHook(hook_);
    std::vector<std::shared_ptr<Timer>> ending;
    ending.swap(timers_);
    for (auto& t : ending)
        if (t->live && t->chain) t->chain->Dispose();
}

Disposable IntervalTimers::Start(double periodSeconds, bool unscaled,
                                 std::shared_ptr<Observer<long long>> observer,
                                 std::shared_ptr<Subscription> chain) {
    auto timer = std::make_shared<Timer>();
    timer->period = periodSeconds;
    timer->unscaled = unscaled;
    timer->createdFrame = engine_.time().frameCount;
    timer->observer = std::move(observer);
    timer->chain = std::move(chain);
    timers_.push_back(timer);
    // The stop handle points at the live flag only, through the timer's own ownership.
    return Disposable(std::make_shared<TimerStop>(std::shared_ptr<bool>(timer, &timer->live)));
}

std::size_t IntervalTimers::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->live; }));
}

void IntervalTimers::Advance() {
    const TimeState& time = engine_.time();
    DeliveryScope scope("an interval timer");
    // Timers started by a tick join next frame; the list may grow while we walk it.
    const std::size_t n = timers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Timer* t = timers_[i].get();
        if (!t->live || t->createdFrame >= time.frameCount) continue;
        t->elapsed += t->unscaled ? time.unscaledDeltaTime : time.deltaTime;
        while (t->live && t->elapsed + kTolerance >= t->period) {
            t->elapsed -= t->period;
            t->observer->OnNext(t->ticks++);
        }
    }
    // Released after the list is settled: releasing a subscriber runs destructors of game
    // code's captures, which may start or stop timers.
    std::vector<std::shared_ptr<Timer>> stopped;
    for (auto& t : timers_)
        if (!t->live) stopped.push_back(std::move(t));
    if (!stopped.empty()) std::erase_if(timers_, [](const auto& t) { return !t; });
}

}  // namespace engine
