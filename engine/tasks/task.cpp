#include "engine/tasks/task.h"

#include "engine/core/log.h"
#include "engine/tasks/operation_canceled_exception.h"

namespace engine::detail {
namespace {

void LogDetachedFailure(const std::exception_ptr& error) noexcept {
    try {
        try {
            std::rethrow_exception(error);
        } catch (const OperationCanceledException& e) {
            Log::Error("detached task was cancelled: {}", e.what());
        } catch (const std::exception& e) {
            Log::Error("detached task failed: {}", e.what());
        } catch (...) {
            Log::Error("detached task failed: unknown exception");
        }
    } catch (...) {
        // A failing log sink must not take the frame loop down with it.
    }
}

}  // namespace

std::coroutine_handle<> TaskPromiseBase::Finish() noexcept {
    if (continuation_) {
        awaiter_ = nullptr;
        return std::exchange(continuation_, {});
    }
    if (detached_) {
        if (error_) LogDetachedFailure(error_);
        self_.destroy();  // nothing of this promise may be touched after this
    }
    return std::noop_coroutine();
}

void TaskPromiseBase::Release() noexcept {
    if (self_.done()) {
        // Nobody awaited it, so nobody else will ever see its error.
        if (error_ && !observed_) LogDetachedFailure(error_);
        self_.destroy();
    } else if (abandoned_) {
        self_.destroy();
    } else {
        detached_ = true;
    }
}

}  // namespace engine::detail
