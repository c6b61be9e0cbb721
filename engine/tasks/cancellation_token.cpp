/*
 * Polls the shared flag on the caller's behalf; an empty token never throws.
 */
#include "engine/tasks/cancellation_token.h"

#include "engine/tasks/operation_canceled_exception.h"

namespace engine {

void CancellationToken::ThrowIfCancellationRequested() const {
    if (isCancellationRequested()) throw OperationCanceledException();
}

}  // namespace engine
