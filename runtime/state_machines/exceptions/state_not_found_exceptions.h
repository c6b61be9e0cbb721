#pragma once
#include <exception>
#include <string>
#include <utility>

namespace Vantrel::Runtime::StateMachines::Exceptions {

// A requested state name is not among the machine's states.
class StateNotFoundExceptions : public std::exception {
public:
    StateNotFoundExceptions() : message_("Exception of type StateNotFoundExceptions was thrown.") {}
    explicit StateNotFoundExceptions(std::string message) : message_(std::move(message)) {}
    StateNotFoundExceptions(std::string message, std::exception_ptr innerException)
        : message_(std::move(message)), innerException_(std::move(innerException)) {}

    const char* what() const noexcept override { return message_.c_str(); }
    const std::exception_ptr& InnerException() const noexcept { return innerException_; }

private:
    std::string message_;
    std::exception_ptr innerException_;
};

}  // namespace Vantrel::Runtime::StateMachines::Exceptions
