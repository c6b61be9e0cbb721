/*
 * Cancels by setting a flag in state shared with the tokens; nothing is notified or resumed from
 * here.
 */
#include "engine/tasks/cancellation_token_source.h"

#include <stdexcept>

namespace engine {

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}

void CancellationTokenSource::Cancel() {
    // Tested before the flag is set, so even a repeated Cancel throws once disposed.
    if (state_->disposed) throw std::logic_error("Cancel called on a disposed cancellation source");
    state_->cancelled = true;
}

CancellationToken CancellationTokenSource::token() const {
    if (state_->disposed) throw std::logic_error("token requested from a disposed cancellation source");
    return CancellationToken(state_);
}

}  // namespace engine
