/*
 * Marks the shared control block dead on destruction, so surviving handles can detect it and
 * report dead or unset references.
 */
#include "engine/core/object.h"

namespace engine {

Object::~Object() {
    control_->alive = false;
}

void ThrowMissingReference(const std::string& typeName, bool wasSet) {
    if (wasSet)
        throw MissingReferenceError("the " + typeName + " has been destroyed but is still being accessed");
    throw MissingReferenceError("a reference to " + typeName + " is not set");
}

}  // namespace engine
