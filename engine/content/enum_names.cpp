/*
 * Maps C++ enum types to their value names for the whole process; registering a type again
 * replaces its table.
 */
#include "engine/content/enum_names.h"

#include <unordered_map>

namespace engine::content {
namespace {
std::unordered_map<std::type_index, EnumTable>& Tables() {
    // Built on first use, so enums registered during static initialisation find it ready.
    static std::unordered_map<std::type_index, EnumTable> t;
    return t;
}
}  // namespace

void RegisterEnumTable(std::type_index type, EnumTable table) {
    Tables()[type] = std::move(table);
}

const EnumTable* FindEnumTable(std::type_index type) {
    auto it = Tables().find(type);
    return it == Tables().end() ? nullptr : &it->second;
}

}  // namespace engine::content
