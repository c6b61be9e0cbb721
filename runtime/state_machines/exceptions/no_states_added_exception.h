#pragma once
#include "runtime/state_machines/exceptions/state_machine_exception.h"

namespace Vantrel::Runtime::StateMachines::Exceptions {

// For a machine without states. The machine itself never raises it: an empty list
// has no starting state, which is a StateNotFoundExceptions.
class NoStatesAddedException : public StateMachineException {
public:
    NoStatesAddedException()
        : StateMachineException("Exception of type NoStatesAddedException was thrown.") {}
    explicit NoStatesAddedException(std::string message) : StateMachineException(std::move(message)) {}
    NoStatesAddedException(std::string message, std::exception_ptr innerException)
        : StateMachineException(std::move(message), std::move(innerException)) {}
};

}  // namespace Vantrel::Runtime::StateMachines::Exceptions
