/*
 * Builds the waits a coroutine can await and carries out their await steps. The factory functions
 * check their arguments and fix a kind, a length in seconds and a condition. Awaiting resets that
 * state, hands the wait to the current engine's TaskScheduler, and on resumption turns the outcome
 * into a plain return or an exception. The scheduler receives the wait itself by reference, not a
 * copy.
 */
#include "engine/tasks/frame_wait.h"

#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/tasks/operation_canceled_exception.h"
#include "engine/tasks/task_scheduler.h"

namespace engine {
namespace {

double CheckedSeconds(int milliseconds) {
    if (milliseconds < 0)
        throw std::invalid_argument("delay must not be negative, got " + std::to_string(milliseconds) +
                                    " ms");
    // Dividing by 1000.0 keeps the fraction: 1500 ms gives 1.5 s, where integer division would
    // give 1.
    return milliseconds / 1000.0;
}

std::function<bool()> CheckedPredicate(std::function<bool()> predicate) {
    if (!predicate) throw std::invalid_argument("a wait needs a predicate, got an empty one");
    return predicate;
}

}  // namespace

bool FrameWait::await_ready() {
    if (!Engine::HasCurrent()) throw std::logic_error("a frame wait needs an engine context");
    elapsed_ = 0;
    error_ = nullptr;
    outcome_ = token_.isCancellationRequested() ? Outcome::Canceled : Outcome::Pending;
    // True skips suspension, so an already cancelled wait never reaches the scheduler and
    // await_resume throws straight away.
    return outcome_ == Outcome::Canceled;
}

void FrameWait::Suspend(std::coroutine_handle<> routine, detail::TaskPromiseBase& promise) {
    Engine::Current().GetSystem<TaskScheduler>().Add(*this, routine, promise);
}

void FrameWait::await_resume() const {
    switch (outcome_) {
        case Outcome::Failed:
            std::rethrow_exception(error_);
        case Outcome::Canceled:
            throw OperationCanceledException();
        case Outcome::Completed:
        case Outcome::Pending:
            return;
    }
}

FrameWait Delay(int milliseconds, CancellationToken token) {
    return FrameWait(FrameWait::Kind::ScaledDelay, CheckedSeconds(milliseconds), {}, std::move(token));
}

FrameWait DelayUnscaled(int milliseconds, CancellationToken token) {
    return FrameWait(FrameWait::Kind::UnscaledDelay, CheckedSeconds(milliseconds), {}, std::move(token));
}

FrameWait WaitUntil(std::function<bool()> predicate, CancellationToken token) {
    return FrameWait(FrameWait::Kind::Condition, 0, CheckedPredicate(std::move(predicate)), std::move(token));
}

FrameWait WaitUntilDone(std::shared_ptr<const void> subject, bool (*done)(const void*),
                        CancellationToken token) {
    if (!done) throw std::invalid_argument("a wait needs a predicate, got an empty one");
    // Taken before subject is moved into the wait, whose ownership keeps this pointer valid; the
    // lambda owns nothing.
    const void* raw = subject.get();
    return FrameWait(
        FrameWait::Kind::Condition, 0, [done, raw] { return done(raw); }, std::move(token),
        std::move(subject));
}

FrameWait WaitWhile(std::function<bool()> predicate, CancellationToken token) {
    // Checked before wrapping: the negating lambda is never empty itself, so an empty predicate
    // would otherwise surface only when first called.
    auto p = CheckedPredicate(std::move(predicate));
    return FrameWait(
        FrameWait::Kind::Condition, 0, [p = std::move(p)] { return !p(); }, std::move(token));
}

FrameWait NextFrame(CancellationToken token) {
    return FrameWait(FrameWait::Kind::NextFrame, 0, {}, std::move(token));
}

}  // namespace engine
