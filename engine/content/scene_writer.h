#pragma once
// Writes loaded objects back in the scene format (prefab instances come out expanded).
// Used for round trips and by tools that save what a designer arranged at run time.
#include <nlohmann/json.hpp>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace engine::content {

nlohmann::ordered_json WriteSceneFile(const Scene& scene);
nlohmann::ordered_json WriteObject(const GameObject& object);

}  // namespace engine::content
