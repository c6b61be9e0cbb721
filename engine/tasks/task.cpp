#include "engine/tasks/task.h"

#include <new>
#include <utility>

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

namespace {

// Frames are rounded up to this; bigger ones than the last class go straight to the heap.
constexpr std::size_t kTaskFrameGranule = 64;
constexpr std::size_t kTaskFrameClasses = 32;
#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer should see every frame's own allocation and free.
constexpr bool kPoolTaskFrames = false;
#else
constexpr bool kPoolTaskFrames = true;
#endif

struct FreeTaskFrame {
    FreeTaskFrame* next;
};

struct TaskFramePoolLists {
    FreeTaskFrame* heads[kTaskFrameClasses] = {};
    std::size_t counts[kTaskFrameClasses] = {};
    ~TaskFramePoolLists() {
        for (FreeTaskFrame*& head : heads)
            while (head) ::operator delete(std::exchange(head, head->next));
    }
};

TaskFramePoolLists& TaskFramePool() {
    thread_local TaskFramePoolLists pool;
    return pool;
}

std::size_t TaskFrameClass(std::size_t size) {
    return (size + kTaskFrameGranule - 1) / kTaskFrameGranule;
}

}  // namespace

void* TaskPromiseBase::operator new(std::size_t size) {
    const std::size_t c = TaskFrameClass(size);
    if (!kPoolTaskFrames || c >= kTaskFrameClasses) return ::operator new(size);
    FreeTaskFrame*& head = TaskFramePool().heads[c];
    if (FreeTaskFrame* frame = head) {
        head = frame->next;
        --TaskFramePool().counts[c];
        return frame;
    }
    return ::operator new(c* kTaskFrameGranule);
}

void TaskPromiseBase::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = TaskFrameClass(size);
    if (!kPoolTaskFrames || c >= kTaskFrameClasses) {
        ::operator delete(frame);
        return;
    }
    FreeTaskFrame*& head = TaskFramePool().heads[c];
    head = new (frame) FreeTaskFrame{head};
    ++TaskFramePool().counts[c];
}

void TaskPromiseBase::ReserveFrames(std::size_t largest, std::size_t count) {
    if (!kPoolTaskFrames) return;
    TaskFramePoolLists& pool = TaskFramePool();
    for (std::size_t c = 1; c <= TaskFrameClass(largest) && c < kTaskFrameClasses; ++c)
        for (; pool.counts[c] < count; ++pool.counts[c])
            pool.heads[c] = new (::operator new(c* kTaskFrameGranule)) FreeTaskFrame{pool.heads[c]};
}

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
