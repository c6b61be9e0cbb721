/*
 * Holds the process-wide table of asset types, with one index by name and one by C++ type. Both
 * indexes point into the same entries, which are appended and not removed here.
 */
#include "engine/content/asset_schema.h"

#include <deque>
#include <unordered_map>

namespace engine::content {
namespace {

struct AssetTable {
    // A vector would move its elements on growth and leave both maps dangling.
    std::deque<AssetSchema> entries;  // stable addresses for the lookups below
    std::unordered_map<std::string, AssetSchema*> byName;
    std::unordered_map<std::type_index, AssetSchema*> byType;
};

AssetTable& Assets() {
    // Built on first use, so registration does not depend on static initialization order.
    static AssetTable t;
    return t;
}

}  // namespace

const AssetFieldInfo* AssetSchema::Find(const std::string& field) const {
    for (auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

AssetSchema& AssetSchemas::Add(AssetSchema schema) {
    AssetTable& t = Assets();
    if (auto it = t.byType.find(schema.type); it != t.byType.end()) return *it->second;
    t.entries.push_back(std::move(schema));
    // The parameter has been moved from, so name and type are read from the stored entry.
    AssetSchema& s = t.entries.back();
    t.byName[s.name] = &s;
    t.byType.emplace(s.type, &s);
    return s;
}

const AssetSchema* AssetSchemas::Find(const std::string& name) {
    auto it = Assets().byName.find(name);
    return it == Assets().byName.end() ? nullptr : it->second;
}

const AssetSchema* AssetSchemas::Find(std::type_index type) {
    auto it = Assets().byType.find(type);
    return it == Assets().byType.end() ? nullptr : it->second;
}

std::vector<const AssetSchema*> AssetSchemas::All() {
    std::vector<const AssetSchema*> out;
    for (auto& s : Assets().entries) out.push_back(&s);
    return out;
}

}  // namespace engine::content
