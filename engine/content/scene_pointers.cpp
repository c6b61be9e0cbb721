#include "engine/content/scene_pointers.h"

#include <set>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace engine::content {

namespace {

const nlohmann::json* NamedEntry(const nlohmann::json& entry) {
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) return nullptr;
    return &entry["name"];
}

// The index of a prefab instance's override of its root's component `type`, or -1.
int RootOverride(const nlohmann::json& json, const std::string& type) {
    const auto overrides = json.find("overrides");
    if (overrides == json.end() || !overrides->is_array()) return -1;
    for (std::size_t i = 0; i < overrides->size(); ++i) {
        const auto& o = (*overrides)[i];
        if (!o.is_object()) continue;
        const auto path = o.find("path"), component = o.find("component");
        if ((path == o.end() || *path == "") && component != o.end() && *component == type)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

ScenePointers::ScenePointers(const nlohmann::json& scene, const Scene& built) {
    const auto roots = built.GetRootGameObjects();
    const auto objects = scene.find("objects");
    if (objects == scene.end() || !objects->is_array()) return;
    std::set<const GameObject*> taken;
    for (std::size_t i = 0; i < objects->size(); ++i) {
        const nlohmann::json* name = NamedEntry((*objects)[i]);
        if (!name) continue;
        for (const auto& root : roots) {
            if (root->name != name->get_ref<const std::string&>() || taken.contains(&*root)) continue;
            taken.insert(&*root);
            Map(*root, (*objects)[i], "/objects/" + std::to_string(i));
            break;
        }
    }
}

std::string ScenePointers::Of(const GameObject& object) const {
    for (const GameObject* o = &object; o; o = o->parentObject())
        if (auto it = nodes_.find(o); it != nodes_.end()) return it->second.pointer;
    return "";
}

std::string ScenePointers::OfComponent(const GameObject& object, const std::string& type) const {
    auto it = nodes_.find(&object);
    if (it == nodes_.end()) return Of(object);
    const nlohmann::json& json = *it->second.json;
    const auto components = json.find("components");
    if (components != json.end() && components->is_array())
        for (std::size_t i = 0; i < components->size(); ++i)
            if ((*components)[i].is_object() && (*components)[i].value("type", "") == type)
                return it->second.pointer + "/components/" + std::to_string(i);
    if (const int i = RootOverride(json, type); i >= 0)
        return it->second.pointer + "/overrides/" + std::to_string(i);
    return it->second.pointer;
}

std::string ScenePointers::OfField(const GameObject& object, const std::string& type,
                                   const std::string& field, const nlohmann::json& value) const {
    const std::string component = OfComponent(object, type);
    auto it = nodes_.find(&object);
    if (it == nodes_.end()) return component;
    const nlohmann::json& json = *it->second.json;
    if (component != it->second.pointer) return component + "/fields/" + field;
    const auto parameters = json.find("parameters");
    if (parameters != json.end() && parameters->is_object())
        for (auto& [name, given] : parameters->items())
            if (given == value) return it->second.pointer + "/parameters/" + name;
    return component;
}

void ScenePointers::Map(const GameObject& object, const nlohmann::json& json, const std::string& pointer) {
    nodes_[&object] = {&json, pointer};
    const auto children = json.find("children");
    if (children == json.end() || !children->is_array()) return;
    std::set<const GameObject*> taken;
    for (std::size_t i = 0; i < children->size(); ++i) {
        const nlohmann::json* name = NamedEntry((*children)[i]);
        if (!name) continue;
        for (Transform* t : object.transform().children()) {
            const GameObject& g = t->gameObject();
            if (g.name != name->get_ref<const std::string&>() || taken.contains(&g)) continue;
            taken.insert(&g);
            Map(g, (*children)[i], pointer + "/children/" + std::to_string(i));
            break;
        }
    }
}

}  // namespace engine::content
