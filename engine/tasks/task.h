#pragma once
// Routines on the frame loop. A Task starts when it is called and runs up to its first wait;
// the engine resumes it in the Tasks phase of a later frame. Whoever gets the Task either
// awaits it from another Task (result or error come back at the await) or lets it go: with
// Forget(), or by dropping it. A routine let go frees itself when it ends, and an error or
// cancellation that ends it goes to the log instead of to anyone's caller.
//
// A routine that a component starts and lets go is bound to it with Forget(owner): once the
// owner is destroyed the routine ends quietly at its next wait.
#include <concepts>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/core/compat.h"  // std::coroutine_handle
#include "engine/core/object.h"

namespace engine {

template <typename T = void>
class Task;

namespace detail {

// What the scheduler and the awaiting side need of any Task's coroutine, whatever its result.
class TaskPromiseBase {
public:
    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            return h.promise().Finish();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() noexcept { error_ = std::current_exception(); }

    // Coroutine frames come from free lists kept per size, so a routine started every frame
    // allocates only until the lists hold as many frames as ever ran at once.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
    // Fills this thread's lists up to `count` frames of each size up to `largest` bytes, for
    // routines that many run at once (cool-downs), so their starts allocate nothing.
    static void ReserveFrames(std::size_t largest, std::size_t count);

    // Hands control to the awaiting routine, or, for a detached one, logs its error and frees
    // the frame. Runs at the final suspension point.
    std::coroutine_handle<> Finish() noexcept;
    // Called when the last owner lets go of the Task.
    void Release() noexcept;

    std::coroutine_handle<> self_;
    // The routine awaiting this one, resumed when this one ends.
    std::coroutine_handle<> continuation_;
    TaskPromiseBase* awaiter_ = nullptr;
    std::exception_ptr error_;
    bool detached_ = false;
    // The scheduler that held this routine's wait is gone: the frame will never resume, and
    // its owner destroys it instead of detaching it.
    bool abandoned_ = false;
    bool observed_ = false;
    // Set by Forget(owner): the scheduler ends the routine, without resuming it, once the owner
    // is dead.
    std::shared_ptr<ObjectControl> owner_;
};

template <typename T>
class TaskPromise : public TaskPromiseBase {
public:
    Task<T> get_return_object() noexcept;
    template <typename U>
    requires std::convertible_to<U&&, T>
    void return_value(U&& value) { value_.emplace(std::forward<U>(value)); }
    std::optional<T> value_;
};

template <>
class TaskPromise<void> : public TaskPromiseBase {
public:
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
};

}  // namespace detail

template <typename T>
class Task {
    static_assert(!std::is_reference_v<T>, "a Task returns values, not references");

public:
    using promise_type = detail::TaskPromise<T>;

    // An empty task: not a routine, cannot be awaited.
    Task() noexcept = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Release();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    // True once the routine has ended (returned, failed or been cancelled). False when empty.
    bool isDone() const noexcept { return handle_ && handle_.done(); }
    bool valid() const noexcept { return static_cast<bool>(handle_); }

    // Lets the routine run on by itself; this Task becomes empty.
    void Forget() noexcept { Release(); }
    // The same while `owner` lives. When the owner is destroyed (or is dead already), the wait
    // the routine is at ends it in the next Tasks phase: its locals are destroyed, none of its
    // remaining code runs and nothing is logged. A routine already ended is not affected.
    void Forget(const Object& owner) noexcept {
        if (handle_ && !handle_.done()) handle_.promise().owner_ = owner.control();
        Release();
    }

    // Awaiting takes the routine over from this Task, which becomes empty: a routine has one
    // result and it goes to one awaiter.
    class Awaiter {
    public:
        explicit Awaiter(Task task) : task_(std::move(task)) {}

        bool await_ready() const {
            if (!task_.handle_) throw std::logic_error("cannot await an empty task");
            return task_.handle_.done();
        }
        template <typename P>
        requires std::derived_from<P, detail::TaskPromiseBase>
        void await_suspend(std::coroutine_handle<P> parent) noexcept {
            auto& child = task_.handle_.promise();
            child.continuation_ = parent;
            child.awaiter_ = &parent.promise();
        }
        T await_resume() {
            auto& child = task_.handle_.promise();
            child.observed_ = true;
            if (child.error_) std::rethrow_exception(child.error_);
            if constexpr (!std::is_void_v<T>) return std::move(*child.value_);
        }

    private:
        Task task_;
    };
    Awaiter operator co_await() & { return Awaiter(std::move(*this)); }
    Awaiter operator co_await() && { return Awaiter(std::move(*this)); }

private:
    friend class detail::TaskPromise<T>;
    explicit Task(std::coroutine_handle<promise_type> handle) noexcept : handle_(handle) {}

    void Release() noexcept {
        if (handle_) std::exchange(handle_, {}).promise().Release();
    }

    std::coroutine_handle<promise_type> handle_;
};

namespace detail {

template <typename T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    auto h = std::coroutine_handle<TaskPromise<T>>::from_promise(*this);
    self_ = h;
    return Task<T>(h);
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    auto h = std::coroutine_handle<TaskPromise<void>>::from_promise(*this);
    self_ = h;
    return Task<void>(h);
}

}  // namespace detail

// A task that has already ended, for functions that must return a Task but have nothing to wait on.
inline Task<> CompletedTask() {
    co_return;
}

}  // namespace engine
