#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Thrown into a routine whose wait was cancelled through its token. A detached routine that
// does not catch it ends with it in the log.
class OperationCanceledException : public std::runtime_error {
public:
    // Shares one message: a cancelled wait allocates no string for it.
    OperationCanceledException() : std::runtime_error(CancelledMessage()) {}
    explicit OperationCanceledException(const std::string& message) : std::runtime_error(message) {}

private:
    static const std::runtime_error& CancelledMessage();
};

}  // namespace engine
