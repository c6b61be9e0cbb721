/*
 * Turns a delay in seconds into a detached coroutine that runs one callback at once and another
 * after the wait. The RunAfter overloads pass a null first callback to RunBeforeAndAfter, whose
 * token-taking overloads start the shared coroutine and differ only in how they detach it. The
 * time is converted inside that coroutine, so a bad value surfaces as the routine's error, not as
 * a throw to the caller.
 */
#include "runtime/utility/timer.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/tasks/frame_wait.h"
#include "engine/tasks/task.h"

namespace Vantrel::Runtime::Utility {
namespace {

int ToMilliseconds(double seconds) {
    const double ms = std::round(seconds * 1000.0);  // halves go away from zero
    // Tested before the cast because converting NaN, infinity or an out-of-range double to int is
    // undefined behaviour. A negative time within range passes: -0.25 s gives -250.
    if (!std::isfinite(ms) || std::abs(ms) > std::numeric_limits<int>::max())
        throw std::invalid_argument(
            fmt::format("timer time must be a finite number of seconds within range, got {}", seconds));
    return static_cast<int>(ms);
}

// Parameters are taken by value so that the coroutine frame owns them after the caller has
// returned.
engine::Task<> BeforeAndAfter(double time, std::function<void()> before, std::function<void()> after,
                              engine::CancellationToken token) {
    if (before) before();
    // The conversion comes after `before`, which therefore runs even when the time is rejected. An
    // exception here skips `after`.
    co_await engine::Delay(ToMilliseconds(time), std::move(token));
    if (after) after();
}

}  // namespace

void Timer::RunAfter(double time, std::function<void()> callback) {
    RunBeforeAndAfter(time, nullptr, std::move(callback), engine::CancellationToken());
}

void Timer::RunAfter(double time, std::function<void()> callback,
                     engine::CancellationToken cancellationToken) {
    RunBeforeAndAfter(time, nullptr, std::move(callback), std::move(cancellationToken));
}

void Timer::RunBeforeAndAfter(double time, std::function<void()> before, std::function<void()> after) {
    RunBeforeAndAfter(time, std::move(before), std::move(after), engine::CancellationToken());
}

void Timer::RunAfter(double time, std::function<void()> callback, const engine::Object& owner,
                     engine::CancellationToken cancellationToken) {
    RunBeforeAndAfter(time, nullptr, std::move(callback), owner, std::move(cancellationToken));
}

void Timer::RunBeforeAndAfter(double time, std::function<void()> before, std::function<void()> after,
                              engine::CancellationToken cancellationToken) {
    BeforeAndAfter(time, std::move(before), std::move(after), std::move(cancellationToken)).Forget();
}

void Timer::RunBeforeAndAfter(double time, std::function<void()> before, std::function<void()> after,
                              const engine::Object& owner, engine::CancellationToken cancellationToken) {
    // The owner goes to Forget alone; the coroutine body never sees it.
    BeforeAndAfter(time, std::move(before), std::move(after), std::move(cancellationToken)).Forget(owner);
}

}  // namespace Vantrel::Runtime::Utility
