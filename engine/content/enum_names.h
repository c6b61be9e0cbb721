#pragma once
// Names of enum values as content writes them. Each enum used in a field registers once.
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine::content {

struct EnumTable {
    std::vector<std::pair<std::string, long long>> values;
    std::string typeName;
};

void RegisterEnumTable(std::type_index type, EnumTable table);
const EnumTable* FindEnumTable(std::type_index type);

template <typename E>
void RegisterEnum(std::string typeName, std::vector<std::pair<std::string, E>> values) {
    EnumTable t;
    t.typeName = std::move(typeName);
    for (auto& [name, v] : values) t.values.emplace_back(name, static_cast<long long>(v));
    RegisterEnumTable(typeid(E), std::move(t));
}

}  // namespace engine::content
