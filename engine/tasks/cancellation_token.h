#pragma once
// The waiting side of cancellation: a routine passes a token to its waits and they end
// with OperationCanceledException once the token's source is cancelled.
#include <memory>

namespace engine {

namespace detail {
struct CancellationState {
    bool cancelled = false;
    bool disposed = false;
};
}  // namespace detail

class CancellationToken {
public:
    // The empty token: never cancelled, so waits given it only end by themselves.
    CancellationToken() = default;

    bool isCancellationRequested() const { return state_ && state_->cancelled; }
    // False for the empty token.
    bool canBeCanceled() const { return state_ != nullptr; }
    // Throws OperationCanceledException when cancellation was requested.
    void ThrowIfCancellationRequested() const;

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<const detail::CancellationState> state)
        : state_(std::move(state)) {}

    std::shared_ptr<const detail::CancellationState> state_;
};

}  // namespace engine
