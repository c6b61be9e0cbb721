#pragma once
// The cancelling side. Copies of a source are handles to one cancellation state (a source
// is shared the way game code shares a reference), so cancelling through any copy cancels
// every token handed out by any of them. Replacing a source with a new one starts a fresh
// state and leaves the old tokens as they were: uncancelled ones then never cancel.
#include <cstddef>
#include <memory>

#include "engine/tasks/cancellation_token.h"

namespace engine {

class CancellationTokenSource {
public:
    CancellationTokenSource();

    // Idempotent. Waits holding one of its tokens end at the next Tasks phase.
    // Throws std::logic_error after Dispose.
    void Cancel();
    bool isCancellationRequested() const { return state_->cancelled; }
    // Throws std::logic_error after Dispose.
    CancellationToken token() const;

    // Retires the source: Cancel and token() are refused from now on; tokens already handed
    // out keep their state (cancelled stays cancelled, the others never cancel).
    void Dispose() { state_->disposed = true; }
    bool isDisposed() const { return state_->disposed; }

    // Room for `count` sources alive at once (this thread's), so that making one then
    // allocates nothing: a cancelled source's tokens keep it alive while their waits end.
    static void Reserve(std::size_t count);

private:
    std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace engine
