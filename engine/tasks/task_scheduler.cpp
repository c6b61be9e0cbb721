#include "engine/tasks/task_scheduler.h"

#include <utility>

#include "engine/core/guard.h"
#include "engine/tasks/cancellation_token_source.h"
#include "engine/tasks/task.h"

namespace engine {
namespace {

// Frame deltas are floats; summing them must not make a wait that lands on its length end one
// frame late (2 s at 1/60 s steps and time scale 0.25 ends on frame 480, not 481). A millionth
// is far below any frame time.
bool Reached(double elapsed, double length) {
    return elapsed >= length - (1e-9 + length * 1e-6);
}

// Marks the chain of routines awaiting `p` (and `p`) as never to be resumed; returns its root.
detail::TaskPromiseBase* Abandon(detail::TaskPromiseBase* p) {
    p->abandoned_ = true;
    while (p->awaiter_) {
        p = p->awaiter_;
        p->abandoned_ = true;
    }
    return p;
}

// Whether a routine on the chain up from `p` was let go with an owner that is now dead.
bool OwnerGone(const detail::TaskPromiseBase* p) {
    for (; p; p = p->awaiter_)
        if (p->owner_ && !p->owner_->alive) return true;
    return false;
}

// Only a routine let go can have an owner, so the root owns itself; one still owned by a Task
// object would go when that lets go, since it is marked abandoned.
void EndOrphaned(detail::TaskPromiseBase* root) {
    if (root->detached_) root->self_.destroy();
}

}  // namespace

TaskScheduler::TaskScheduler(Engine& engine)
    : engine_(engine), hook_(engine.AddPhaseHook(FramePhase::Tasks, [this] { RunTasksPhase(); })) {
    // A level's markers each start a cool-down with a source of their own as they are left,
    // and many wait at once while the look-at passes over them.
    CancellationTokenSource::Reserve(128);
    detail::TaskPromiseBase::ReserveFrames(512, 32);
}

TaskScheduler::~TaskScheduler() {
    engine_.RemovePhaseHook(hook_);
    // A waiting routine may be awaited by others, up to a root that is either detached (it owns
    // itself) or still owned by a Task object somewhere. Destroying the root destroys the chain,
    // since every awaited Task lives in its awaiter's frame; an owned root goes when its owner
    // lets go, because it is marked abandoned.
    std::vector<detail::TaskPromiseBase*> roots;
    for (const Entry& e : pending_) roots.push_back(Abandon(e.promise));
    pending_.clear();
    for (detail::TaskPromiseBase* root : roots)
        if (root->detached_) root->self_.destroy();
}

void TaskScheduler::Add(FrameWait& wait, std::coroutine_handle<> routine, detail::TaskPromiseBase& promise) {
    pending_.push_back({&wait, routine, &promise, engine_.time().frameCount});
}

bool TaskScheduler::Advance(FrameWait& wait, double scaledDelta, double unscaledDelta) {
    switch (wait.kind_) {
        case FrameWait::Kind::ScaledDelay:
            wait.elapsed_ += scaledDelta;
            break;
        case FrameWait::Kind::UnscaledDelay:
            wait.elapsed_ += unscaledDelta;
            break;
        case FrameWait::Kind::NextFrame:
            wait.outcome_ = FrameWait::Outcome::Completed;
            return true;
        case FrameWait::Kind::Condition:
            try {
                if (!wait.condition_()) return false;
                wait.outcome_ = FrameWait::Outcome::Completed;
            } catch (...) {
                wait.error_ = std::current_exception();
                wait.outcome_ = FrameWait::Outcome::Failed;
            }
            return true;
    }
    if (!Reached(wait.elapsed_, wait.seconds_)) return false;
    wait.outcome_ = FrameWait::Outcome::Completed;
    return true;
}

void TaskScheduler::RunTasksPhase() {
    const TimeState& time = engine_.time();
    const int frame = time.frameCount;
    const double scaled = time.deltaTime;
    const double unscaled = time.unscaledDeltaTime;

    // First decide every wait that ends this frame, then resume them: a continuation that
    // cancels a token or makes a new wait affects the next frame, not the rest of this one.
    std::vector<Entry> current;
    current.swap(pending_);
    pending_.swap(spare_);
    pending_.clear();
    ended_.clear();
    orphaned_.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < current.size(); ++i) {
        const Entry e = current[i];
        FrameWait& wait = *e.wait;
        if (OwnerGone(e.promise)) {
            orphaned_.push_back(Abandon(e.promise));
        } else if (wait.token_.isCancellationRequested()) {
            wait.outcome_ = FrameWait::Outcome::Canceled;
            ended_.push_back(e);
        } else if (e.createdFrame < frame && Advance(wait, scaled, unscaled)) {
            ended_.push_back(e);
        } else {
            current[kept++] = e;
        }
    }
    // Waits made while deciding (by a predicate) come after the older ones.
    current.resize(kept);
    current.insert(current.end(), pending_.begin(), pending_.end());
    pending_.swap(current);
    spare_ = std::move(current);

    for (detail::TaskPromiseBase* root : orphaned_) EndOrphaned(root);
    orphaned_.clear();

    for (std::size_t i = 0; i < ended_.size(); ++i) {
        const Entry& e = ended_[i];
        // An earlier continuation of this phase may have destroyed the owner.
        if (OwnerGone(e.promise)) {
            EndOrphaned(Abandon(e.promise));
            continue;
        }
        std::coroutine_handle<> routine = e.routine;
        Guarded("a task", "task continuation", [routine]() mutable { routine.resume(); });
    }
    ended_.clear();
}

}  // namespace engine
