#pragma once
#include <stdexcept>

namespace engine {

// First() on a stream that completed without a value.
class EmptySequenceError : public std::runtime_error {
public:
    EmptySequenceError() : std::runtime_error("the stream completed without a value, so First() has none") {}
};

}  // namespace engine
