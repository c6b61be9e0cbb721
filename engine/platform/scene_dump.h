#pragma once
// The active scene's object tree as JSON (the --dump format; see README).
#include <nlohmann/json.hpp>

namespace engine {

class Scene;
class GameObject;

nlohmann::ordered_json DumpObject(const GameObject& object);
nlohmann::ordered_json DumpScene(const Scene& scene);

}  // namespace engine
