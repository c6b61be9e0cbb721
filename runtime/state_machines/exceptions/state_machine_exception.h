#pragma once
// What the state machine's exceptions share: a message and, optionally, the exception that
// caused them.
#include <exception>
#include <string>
#include <utility>

namespace Vantrel::Runtime::StateMachines::Exceptions {

class StateMachineException : public std::exception {
public:
    const char* what() const noexcept override { return message_.c_str(); }
    const std::exception_ptr& InnerException() const noexcept { return innerException_; }

protected:
    explicit StateMachineException(std::string message, std::exception_ptr innerException = nullptr)
        : message_(std::move(message)), innerException_(std::move(innerException)) {}

private:
    std::string message_;
    std::exception_ptr innerException_;
};

}  // namespace Vantrel::Runtime::StateMachines::Exceptions
