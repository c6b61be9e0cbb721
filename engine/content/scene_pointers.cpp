/*
 * Walks a scene's JSON and the object tree built from it side by side, pairing entries with
 * objects by name, and keeps a JSON pointer for each pair. The constructor fills the table once,
 * going down through Map; the lookups afterwards only read it. They build on each other: OfField
 * refines the answer of OfComponent, which falls back to Of for an object without an entry.
 */
#include "engine/content/scene_pointers.h"

#include <cstddef>
#include <set>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace engine::content {

namespace {

const nlohmann::json* NamedEntry(const nlohmann::json& entry) {
    // Null makes PairByName skip the entry, so neither it nor anything below it gets a pointer.
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) return nullptr;
    return &entry["name"];
}

// Pairs each named entry of `entries` with the first of `objects` (`objectOf` gives each one's
// GameObject) of that name not paired yet: an included part brings several roots, and two
// entries may share a name.
template <class Objects, class ObjectOf, class Pair>
void PairByName(const nlohmann::json& entries, const Objects& objects, const ObjectOf& objectOf,
                const Pair& pair) {
    std::set<const GameObject*> taken;
    // Skipped entries still advance i, so the index given to `pair` is the entry's place in the
    // file's array.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const nlohmann::json* name = NamedEntry(entries[i]);
        if (!name) continue;
        for (const auto& candidate : objects) {
            const GameObject& object = objectOf(candidate);
            if (object.name != name->get_ref<const std::string&>() || taken.contains(&object)) continue;
            taken.insert(&object);
            pair(object, entries[i], i);
            break;
        }
    }
}

// The index of a prefab instance's override of its root's component `type`, or -1.
int RootOverride(const nlohmann::json& json, const std::string& type) {
    const auto overrides = json.find("overrides");
    if (overrides == json.end() || !overrides->is_array()) return -1;
    for (std::size_t i = 0; i < overrides->size(); ++i) {
        const auto& o = (*overrides)[i];
        if (!o.is_object()) continue;
        const auto path = o.find("path"), component = o.find("component");
        // A missing path and an empty one both mean the instance's root.
        if ((path == o.end() || *path == "") && component != o.end() && *component == type)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

ScenePointers::ScenePointers(const nlohmann::json& scene, const Scene& built) {
    const auto roots = built.GetRootGameObjects();
    const auto objects = scene.find("objects");
    // The table then stays empty and Of answers "", which as a JSON pointer means the whole
    // document.
    if (objects == scene.end() || !objects->is_array()) return;
    PairByName(
        *objects, roots, [](const auto& root) -> const GameObject& { return *root; },
        [&](const GameObject& root, const nlohmann::json& entry, std::size_t i) {
            Map(root, entry, "/objects/" + std::to_string(i));
        });
}

std::string ScenePointers::Of(const GameObject& object) const {
    // Climbs from the object itself to the nearest ancestor that has an entry.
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
    // A pointer other than the object's own means an entry for the component was found:
    // "/objects/2/components/1" becomes "/objects/2/components/1/fields/speed".
    if (component != it->second.pointer) return component + "/fields/" + field;
    const auto parameters = json.find("parameters");
    if (parameters != json.end() && parameters->is_object())
        for (auto& [name, given] : parameters->items())
            if (given == value) return it->second.pointer + "/parameters/" + name;
    return component;
}

void ScenePointers::Map(const GameObject& object, const nlohmann::json& json, const std::string& pointer) {
    // Keeps bare addresses of the object and its JSON, so the document passed to the constructor
    // must outlive this table and stay unmodified.
    nodes_[&object] = {&json, pointer};
    const auto children = json.find("children");
    if (children == json.end() || !children->is_array()) return;
    PairByName(
        *children, object.transform().children(),
        [](const Transform* t) -> const GameObject& { return t->gameObject(); },
        [&](const GameObject& child, const nlohmann::json& entry, std::size_t i) {
            Map(child, entry, pointer + "/children/" + std::to_string(i));
        });
}

}  // namespace engine::content
