#include "engine/rx/interval_timers.h"

#include <algorithm>
#include <utility>

#include "engine/rx/delivery_context.h"

namespace engine {
namespace {

// Frame deltas are floats; a tick due within this much still counts as due, so rounding
// never pushes it a frame late.
constexpr double kDueTolerance = 1e-6;

}  // namespace

IntervalTimers::IntervalTimers(Engine& engine) : engine_(engine), state_(std::make_shared<State>()) {
    hook_ = engine_.AddPhaseHook(FramePhase::Timers, [this] { Advance(); });
}

IntervalTimers::~IntervalTimers() {
    engine_.RemovePhaseHook(hook_);
    // The context is going: timers end without a completion.
    std::vector<std::shared_ptr<Subscription>> ended;
    for (auto& t : state_->timers)
        if (t.live) {
            t.live = false;
            ended.push_back(t.subscription);
        }
    for (auto& s : ended) s->Dispose();
    state_->Compact();
}

void IntervalTimers::Start(double periodSeconds, bool unscaled, std::shared_ptr<Observer<long long>> observer,
                           std::shared_ptr<Subscription> subscription) {
    if (subscription->isDisposed()) return;
    const std::uint64_t id = ++state_->nextId;
    state_->timers.push_back({std::move(observer), subscription, id, periodSeconds, 0.0, 0,
                              engine_.time().frameCount, unscaled, true});
    subscription->SetDetach([weak = std::weak_ptr<State>(state_), id] {
        if (auto state = weak.lock()) state->Remove(id);
    });
}

std::size_t IntervalTimers::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(state_->timers.begin(), state_->timers.end(), [](const Timer& t) { return t.live; }));
}

void IntervalTimers::Advance() {
    const auto keep = state_;
    State& s = *keep;
    const TimeState& time = engine_.time();
    DeliveryScope scope(std::string_view("an interval timer"));
    ++s.depth;
    // Timers started by a tick are past `n`, and were made this frame anyway.
    const std::size_t n = s.timers.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!s.timers[i].live || s.timers[i].createdFrame == time.frameCount) continue;
        s.timers[i].elapsed += s.timers[i].unscaled ? time.unscaledDeltaTime : time.deltaTime;
        // One tick per elapsed period, in order, when a frame covers several.
        while (s.timers[i].live && s.timers[i].elapsed + kDueTolerance >= s.timers[i].period) {
            Timer& t = s.timers[i];
            t.elapsed -= t.period;
            const long long tick = t.next++;
            Observer<long long>* observer = t.observer.get();
            GuardedCall("subscriber", [&] { observer->OnNext(tick); });
        }
    }
    if (--s.depth == 0 && s.dirty) s.Compact();
}

void IntervalTimers::State::Remove(std::uint64_t id) {
    for (auto& t : timers)
        if (t.id == id) {
            t.live = false;
            break;
        }
    if (depth == 0)
        Compact();
    else
        dirty = true;
}

void IntervalTimers::State::Compact() {
    // Releasing observers may dispose other timers (captures of game code); they only mark
    // while depth is raised, and are erased below.
    ++depth;
    do {
        dirty = false;
        for (std::size_t i = 0; i < timers.size(); ++i)
            if (!timers[i].live && timers[i].observer) {
                auto doomed = std::move(timers[i].observer);
                timers[i].subscription.reset();
                doomed.reset();
            }
    } while (dirty);
    --depth;
    std::erase_if(timers, [](const Timer& t) { return !t.live; });
}

}  // namespace engine
