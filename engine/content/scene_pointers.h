#pragma once
// JSON pointers of a scene file for the objects it built, so checks of the built scene can
// name the place to fix. Roots and children match the file's objects by name (an included
// part brings several roots, so places in the list do not line up); an object a prefab or a
// part brought in answers with the nearest object the file names.
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace engine::content {

class ScenePointers {
public:
    ScenePointers(const nlohmann::json& scene, const Scene& built);

    std::string Of(const GameObject& object) const;
    // Where the file sets `object`'s first component of `type`: in its "components", in an
    // override of a prefab instance's root; else the object's pointer.
    std::string OfComponent(const GameObject& object, const std::string& type) const;
    // Where the file sets `field` of that component, or the instance's parameter whose value
    // is `value` (a prefab that takes the field from a parameter); else as OfComponent.
    std::string OfField(const GameObject& object, const std::string& type, const std::string& field,
                        const nlohmann::json& value) const;

private:
    struct Node {
        const nlohmann::json* json;
        std::string pointer;
    };
    void Map(const GameObject& object, const nlohmann::json& json, const std::string& pointer);

    std::unordered_map<const GameObject*, Node> nodes_;
};

}  // namespace engine::content
