/*
 * Finds the target's runtime type in the component registry and runs the method registered under
 * the stored name.
 */
#include "engine/core/persistent_call.h"

#include <stdexcept>

#include "engine/core/component_types.h"

namespace engine {

void PersistentCall::Invoke() const {
    Component& c = *target;
    const ComponentTypeInfo* info = ComponentTypes::Find(typeid(c));
    if (info)
        if (auto it = info->methods.find(method); it != info->methods.end()) return it->second(c);
    // Reached for an unregistered type or name.
    throw std::invalid_argument(c.typeName() + " has no method '" + method + "' that content may call");
}

}  // namespace engine
