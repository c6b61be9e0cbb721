#pragma once
#include <exception>
#include <string>
#include <utility>

namespace Vantrel::Runtime::StateMachines::Exceptions {

// For a machine without states. The machine itself never raises it: an empty list
// has no starting state, which is a StateNotFoundExceptions.
class NoStatesAddedException : public std::exception {
public:
    NoStatesAddedException() : message_("Exception of type NoStatesAddedException was thrown.") {}
    explicit NoStatesAddedException(std::string message) : message_(std::move(message)) {}
    NoStatesAddedException(std::string message, std::exception_ptr innerException)
        : message_(std::move(message)), innerException_(std::move(innerException)) {}

    const char* what() const noexcept override { return message_.c_str(); }
    const std::exception_ptr& InnerException() const noexcept { return innerException_; }

private:
    std::string message_;
    std::exception_ptr innerException_;
};

}  // namespace Vantrel::Runtime::StateMachines::Exceptions
