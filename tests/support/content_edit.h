#pragma once
// Edits of content JSON in tests, written as a designer would: on a prefab instance the
// fields of its root's component go in an override, and a scene changes an object of an
// included part by an override of the include.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace testing_support {

// The fields the file sets on `object`'s component `type`: its own component's, or for a
// prefab instance those of the override of its root's component (made when there is none).
inline nlohmann::json& ComponentFields(nlohmann::json& object, const std::string& type) {
    if (object.contains("components"))
        for (auto& c : object["components"])
            if (c["type"] == type) return c["fields"];
    if (!object.contains("prefab")) throw std::runtime_error("no " + type);
    for (auto& o : object["overrides"])
        if (o.value("path", "") == "" && o.value("component", "") == type) return o["fields"];
    object["overrides"].push_back({{"path", ""}, {"component", type}, {"fields", nlohmann::json::object()}});
    return object["overrides"].back()["fields"];
}

// The overrides of the scene's include of `part` (made when it has none).
inline nlohmann::json& PartOverrides(nlohmann::json& scene, const std::string& part) {
    for (auto& o : scene["objects"])
        if (o.value("include", "") == part) {
            if (!o.contains("overrides")) o["overrides"] = nlohmann::json::array();
            return o["overrides"];
        }
    throw std::runtime_error("the scene includes no " + part);
}

}  // namespace testing_support
