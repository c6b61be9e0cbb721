/*
 * Offers a fixed text, a caller's text, or a text with the exception behind it, each passed on to
 * StateMachineException. StateMachine throws the fixed form, so the requested name is not in the
 * message.
 */
#pragma once
#include "runtime/state_machines/exceptions/state_machine_exception.h"

namespace Vantrel::Runtime::StateMachines::Exceptions {

// A requested state name is not among the machine's states.
class StateNotFoundExceptions : public StateMachineException {
public:
    StateNotFoundExceptions()
        : StateMachineException("Exception of type StateNotFoundExceptions was thrown.") {}
    explicit StateNotFoundExceptions(std::string message) : StateMachineException(std::move(message)) {}
    StateNotFoundExceptions(std::string message, std::exception_ptr innerException)
        : StateMachineException(std::move(message), std::move(innerException)) {}
};

}  // namespace Vantrel::Runtime::StateMachines::Exceptions
