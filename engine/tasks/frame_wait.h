#pragma once
// The waits a Task can await on the frame loop. A wait created during frame F first
// advances in frame F+1, in the Tasks phase, so even a zero delay or a condition that is
// already true ends in a later frame, never inside the call that made it.
#include <concepts>
#include <exception>
#include <functional>
#include <memory>

#include "engine/core/compat.h"  // std::coroutine_handle
#include "engine/tasks/cancellation_token.h"
#include "engine/tasks/task.h"

namespace engine {

class TaskScheduler;

class [[nodiscard]] FrameWait {
public:
    enum class Kind { ScaledDelay, UnscaledDelay, Condition, NextFrame };

    // Registered waits are held by address: a wait is awaited where it was made.
    FrameWait(const FrameWait&) = delete;
    FrameWait& operator=(const FrameWait&) = delete;

    // Ends at once with OperationCanceledException when the token is already cancelled.
    // Throws std::logic_error when there is no engine context. Awaiting again starts over.
    bool await_ready();
    template <typename P>
    requires std::derived_from<P, detail::TaskPromiseBase>
    void await_suspend(std::coroutine_handle<P> routine) { Suspend(routine, routine.promise()); }
    // Throws OperationCanceledException for a cancelled wait, or the condition's error.
    void await_resume() const;

private:
    friend class TaskScheduler;
    friend FrameWait Delay(int, CancellationToken);
    friend FrameWait DelayUnscaled(int, CancellationToken);
    friend FrameWait WaitUntil(std::function<bool()>, CancellationToken);
    friend FrameWait WaitWhile(std::function<bool()>, CancellationToken);
    friend FrameWait NextFrame(CancellationToken);
    friend FrameWait WaitUntilDone(std::shared_ptr<const void>, bool (*)(const void*), CancellationToken);

    enum class Outcome { Pending, Completed, Canceled, Failed };

    FrameWait(Kind kind, double seconds, std::function<bool()> condition, CancellationToken token,
              std::shared_ptr<const void> subject = {})
        : kind_(kind),
          seconds_(seconds),
          condition_(std::move(condition)),
          token_(std::move(token)),
          subject_(std::move(subject)) {}
    void Suspend(std::coroutine_handle<> routine, detail::TaskPromiseBase& promise);

    Kind kind_;
    double seconds_;
    double elapsed_ = 0;
    // True when the wait is over (WaitWhile's predicate is stored negated).
    std::function<bool()> condition_;
    CancellationToken token_;
    // What the condition reads, kept alive while the wait lasts (WaitUntilDone).
    std::shared_ptr<const void> subject_;
    Outcome outcome_ = Outcome::Pending;
    std::exception_ptr error_;
};

// Scaled game time: the time scale slows, speeds up or (at 0) stops the wait. A delay of 0
// ends on the next frame even at time scale 0. A negative delay throws std::invalid_argument.
FrameWait Delay(int milliseconds, CancellationToken token = {});
// Unscaled time: runs on at time scale 0.
FrameWait DelayUnscaled(int milliseconds, CancellationToken token = {});
// The predicate is checked once per frame in the Tasks phase, from the frame after the wait
// was made; an error it throws ends the wait and comes out at the await.
FrameWait WaitUntil(std::function<bool()> predicate, CancellationToken token = {});
FrameWait WaitWhile(std::function<bool()> predicate, CancellationToken token = {});
FrameWait NextFrame(CancellationToken token = {});
// WaitUntil for `done(subject)`; the wait keeps `subject` alive. A plain function and a
// pointer fit inside the wait, so making one allocates nothing.
FrameWait WaitUntilDone(std::shared_ptr<const void> subject, bool (*done)(const void*),
                        CancellationToken token = {});

}  // namespace engine
