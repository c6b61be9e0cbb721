/*
 * Finds content schemas through the ComponentTypes entries they hang off. An entry may have no
 * schema, in which case Find gives null and All skips it.
 */
#include "engine/content/component_schema.h"

namespace engine::content {

const ComponentSchema* Schemas::Find(const std::string& name) {
    const ComponentTypeInfo* info = ComponentTypes::Find(name);
    return info ? info->schema.get() : nullptr;
}

const ComponentSchema* Schemas::Find(std::type_index type) {
    const ComponentTypeInfo* info = ComponentTypes::Find(type);
    return info ? info->schema.get() : nullptr;
}

std::vector<const ComponentSchema*> Schemas::All() {
    std::vector<const ComponentSchema*> out;
    for (const ComponentTypeInfo* info : ComponentTypes::All())
        if (info->schema) out.push_back(info->schema.get());
    return out;
}

// An exact type name wins, and the first such component is taken. Only then does the registered
// type's own search run, which can match a base type.
Component* FindComponentByName(GameObject& target, const std::string& typeName) {
    for (const Ref<Component>& c : target.components())
        if (c->typeName() == typeName) return c.get();
    if (const ComponentSchema* s = Schemas::Find(typeName); s && s->info->findOn)
        return s->info->findOn(target);
    return nullptr;
}

}  // namespace engine::content
