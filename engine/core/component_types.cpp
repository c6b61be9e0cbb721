#include "engine/core/component_types.h"

#include <deque>
#include <stdexcept>

namespace engine {
namespace {

struct Table {
    std::deque<ComponentTypeInfo> entries;  // stable addresses
    std::unordered_map<std::type_index, ComponentTypeInfo*> byType;
    std::unordered_map<std::string, ComponentTypeInfo*> byName;
};

Table& table() {
    static Table t;
    return t;
}

}  // namespace

ComponentTypeInfo& ComponentTypes::Add(ComponentTypeInfo info) {
    Table& t = table();
    if (auto it = t.byType.find(info.type); it != t.byType.end()) {
        if (it->second->name != info.name)
            throw std::logic_error("component type registered twice under different names: " +
                                   it->second->name + " and " + info.name);
        return *it->second;
    }
    if (t.byName.count(info.name)) throw std::logic_error("two component types share the name " + info.name);
    t.entries.push_back(std::move(info));
    ComponentTypeInfo& stored = t.entries.back();
    t.byType.emplace(stored.type, &stored);
    t.byName.emplace(stored.name, &stored);
    return stored;
}

const ComponentTypeInfo* ComponentTypes::Find(std::type_index type) {
    auto& m = table().byType;
    auto it = m.find(type);
    return it == m.end() ? nullptr : it->second;
}

const ComponentTypeInfo* ComponentTypes::Find(std::string_view name) {
    auto& m = table().byName;
    auto it = m.find(std::string(name));
    return it == m.end() ? nullptr : it->second;
}

std::vector<const ComponentTypeInfo*> ComponentTypes::All() {
    std::vector<const ComponentTypeInfo*> out;
    for (auto& e : table().entries) out.push_back(&e);
    return out;
}

}  // namespace engine
