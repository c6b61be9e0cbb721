#include "engine/tasks/operation_canceled_exception.h"

namespace engine {
namespace {

// Made before the game runs; copies share its message.
const std::runtime_error cancelledMessage("the operation was cancelled");

}  // namespace

const std::runtime_error& OperationCanceledException::CancelledMessage() {
    return cancelledMessage;
}

}  // namespace engine
