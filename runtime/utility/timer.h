#pragma once
// Fire-and-forget delays in seconds of scaled game time. Each call starts a detached routine;
// its errors (a negative time, a cancellation, a throwing callback) go to the log and never to
// the caller. Without an owner the routine is bound to no scene object, so it outlives scene
// loads; given one (a component that starts a timer on its own behalf), it ends quietly,
// without calling back or logging, once the owner is destroyed.
#include <functional>

#include "engine/core/object.h"
#include "engine/tasks/cancellation_token.h"

namespace Vantrel::Runtime::Utility {

class Timer {
public:
    // Waits `time` seconds (rounded to the nearest millisecond), then calls `callback` if set.
    static void RunAfter(double time, std::function<void()> callback);
    static void RunAfter(double time, std::function<void()> callback,
                         engine::CancellationToken cancellationToken);
    static void RunAfter(double time, std::function<void()> callback, const engine::Object& owner,
                         engine::CancellationToken cancellationToken = {});

    // Calls `before` inside the call (also when the token is already cancelled), then as RunAfter.
    static void RunBeforeAndAfter(double time, std::function<void()> before, std::function<void()> after);
    static void RunBeforeAndAfter(double time, std::function<void()> before, std::function<void()> after,
                                  engine::CancellationToken cancellationToken);
    static void RunBeforeAndAfter(double time, std::function<void()> before, std::function<void()> after,
                                  const engine::Object& owner,
                                  engine::CancellationToken cancellationToken = {});
};

}  // namespace Vantrel::Runtime::Utility
