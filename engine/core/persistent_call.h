#pragma once
// A call to a named method of a component, set up in content (a button's click, say). The
// method must be registered for the component's type.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

struct PersistentCall {
    Ref<Component> target;
    std::string method;
    // Throws MissingReferenceError for a dead target, std::invalid_argument for an unknown method.
    void Invoke() const;
};

}  // namespace engine
