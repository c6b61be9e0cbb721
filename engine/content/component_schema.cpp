#include "engine/content/component_schema.h"

#include <deque>
#include <unordered_map>

namespace engine::content {
namespace {

struct Table {
    std::deque<ComponentSchema> entries;
    std::unordered_map<std::string, ComponentSchema*> byName;
    std::unordered_map<std::type_index, ComponentSchema*> byType;
};

Table& T() {
    static Table t;
    return t;
}

}  // namespace

const FieldInfo* ComponentSchema::Find(const std::string& field) const {
    for (auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

ComponentSchema& Schemas::Add(ComponentSchema schema) {
    Table& t = T();
    // Registering again (a second call of a registration function) keeps the first entry.
    if (auto it = t.byType.find(schema.type); it != t.byType.end()) return *it->second;
    t.entries.push_back(std::move(schema));
    ComponentSchema& s = t.entries.back();
    t.byName[s.name] = &s;
    t.byType.emplace(s.type, &s);
    return s;
}

const ComponentSchema* Schemas::Find(const std::string& name) {
    auto it = T().byName.find(name);
    return it == T().byName.end() ? nullptr : it->second;
}

const ComponentSchema* Schemas::Find(std::type_index type) {
    auto it = T().byType.find(type);
    return it == T().byType.end() ? nullptr : it->second;
}

std::vector<const ComponentSchema*> Schemas::All() {
    std::vector<const ComponentSchema*> out;
    for (auto& s : T().entries) out.push_back(&s);
    return out;
}

Component* FindComponentByName(GameObject& target, const std::string& typeName) {
    for (const Ref<Component>& c : target.components())
        if (c->typeName() == typeName) return c.get();
    if (const ComponentSchema* s = Schemas::Find(typeName); s && s->findOn) return s->findOn(target);
    return nullptr;
}

}  // namespace engine::content
