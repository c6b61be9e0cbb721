/*
 * Walks a scene's objects depth first and builds one JSON tree from them. DumpScene writes the
 * scene's index and name and hands the root objects to DumpObject, which calls itself for the
 * children. Ordered JSON keeps the keys in the order written here, so two dumps can be compared as
 * text.
 */
#include "engine/platform/scene_dump.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace engine {

namespace {
nlohmann::ordered_json Vec(const Vector3& v) {
    return nlohmann::ordered_json::array({v.x, v.y, v.z});
}
}  // namespace

nlohmann::ordered_json DumpObject(const GameObject& object) {
    // Starting from array() rather than a null value makes an object without components dump as []
    // and not as null.
    nlohmann::ordered_json components = nlohmann::ordered_json::array();
    for (const Ref<Component>& c : object.components())
        components.push_back({{"type", c->typeName()}, {"enabled", c->enabled()}});
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (Transform* child : object.transform().children())
        children.push_back(DumpObject(child->gameObject()));
    return {{"name", object.name},
            {"active", object.activeSelf()},
            {"layer", object.layer()},
            {"position", Vec(object.transform().position())},
            {"scale", Vec(object.transform().localScale())},
            {"components", components},
            {"children", children}};
}

nlohmann::ordered_json DumpScene(const Scene& scene) {
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    for (auto& root : scene.GetRootGameObjects()) objects.push_back(DumpObject(*root));
    return {{"scene", {{"index", scene.buildIndex()}, {"name", scene.name()}}}, {"objects", objects}};
}

}  // namespace engine
