#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Thrown into a routine whose wait was cancelled through its token. A detached routine that
// does not catch it ends with it in the log.
class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("the operation was cancelled") {}
    explicit OperationCanceledException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
