#pragma once
// The engine system behind Interval(): repeating timers that advance in the Timers phase of
// the frame, after the update callbacks.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/rx/observer.h"
#include "engine/rx/subscription.h"

namespace engine {

class IntervalTimers final : public EngineSystem {
public:
    explicit IntervalTimers(Engine& engine);
    ~IntervalTimers() override;
    IntervalTimers(const IntervalTimers&) = delete;
    IntervalTimers& operator=(const IntervalTimers&) = delete;

    // A timer made during frame F first advances in frame F+1.
    void Start(double periodSeconds, bool unscaled, std::shared_ptr<Observer<long long>> observer,
               std::shared_ptr<Subscription> subscription);
    std::size_t activeCount() const;

private:
    struct Timer {
        std::shared_ptr<Observer<long long>> observer;
        std::shared_ptr<Subscription> subscription;
        std::uint64_t id;
        double period;
        double elapsed;
        long long next;
        int createdFrame;
        bool unscaled;
        bool live;
    };
    struct State {
        std::vector<Timer> timers;
        std::uint64_t nextId = 0;
        int depth = 0;
        bool dirty = false;
        void Remove(std::uint64_t id);
        void Compact();
    };

    void Advance();

    Engine& engine_;
    Engine::HookId hook_;
    std::shared_ptr<State> state_;
};

}  // namespace engine
