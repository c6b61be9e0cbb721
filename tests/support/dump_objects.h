#pragma once
// Finding an object by name in a scene file's or a --dump file's object tree, depth first.
#include <nlohmann/json.hpp>
#include <string>

namespace testing_support {

inline const nlohmann::json* FindObject(const nlohmann::json& objects, const std::string& name) {
    for (auto& o : objects) {
        if (o.value("name", "") == name) return &o;
        if (o.contains("children"))
            if (auto* found = FindObject(o["children"], name)) return found;
    }
    return nullptr;
}

inline nlohmann::json* FindObject(nlohmann::json& objects, const std::string& name) {
    return const_cast<nlohmann::json*>(FindObject(static_cast<const nlohmann::json&>(objects), name));
}

}  // namespace testing_support
