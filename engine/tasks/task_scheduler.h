#pragma once
// Holds the waits of suspended Tasks and resumes them in the frame's Tasks phase. One per
// engine context (Engine::GetSystem<TaskScheduler>()); the waits are made through
// Delay/WaitUntil/... and never need it directly.
#include <cstddef>
#include <vector>

#include "engine/core/compat.h"  // std::coroutine_handle
#include "engine/core/engine.h"
#include "engine/tasks/frame_wait.h"

namespace engine {

class TaskScheduler final : public EngineSystem {
public:
    explicit TaskScheduler(Engine& engine);
    // Routines still waiting are destroyed without being resumed: their locals are
    // destroyed, none of their remaining code runs and nothing is logged. Routines whose
    // owner is gone (Task::Forget(owner)) end the same way in the Tasks phase.
    ~TaskScheduler() override;
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    std::size_t pendingCount() const { return pending_.size(); }

private:
    friend class FrameWait;

    struct Entry {
        FrameWait* wait;
        std::coroutine_handle<> routine;
        detail::TaskPromiseBase* promise;
        int createdFrame;
    };

    void Add(FrameWait& wait, std::coroutine_handle<> routine, detail::TaskPromiseBase& promise);
    void RunTasksPhase();
    // True when the wait is over; its outcome is set.
    bool Advance(FrameWait& wait, double scaledDelta, double unscaledDelta);

    Engine& engine_;
    Engine::HookId hook_;
    // In creation order; a wait that ends keeps its place relative to the others.
    std::vector<Entry> pending_;
    // Buffers reused from frame to frame.
    std::vector<Entry> spare_;
    std::vector<Entry> ended_;
    // Roots of routines whose owner is gone, ended without being resumed.
    std::vector<detail::TaskPromiseBase*> orphaned_;
};

}  // namespace engine
