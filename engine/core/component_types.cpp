/*
 * Keeps the component type table, created on first use.
 */
#include "engine/core/component_types.h"

namespace engine {

TypeTable<ComponentTypeInfo>& ComponentTypes::table() {
    static TypeTable<ComponentTypeInfo> t;
    return t;
}

}  // namespace engine
