#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Thrown when code uses an empty handle or one whose object was destroyed. The engine's
// guard turns it into one logged error for the step that used it.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A scene, prefab or other lookup that found nothing.
class NotFoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
