#pragma once
// Turns one object description (and its children, components and prefab instances) into
// objects. Problems go to the read context; references wait in it for Resolve().
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/content_files.h"
#include "engine/content/read_context.h"

namespace engine {
class Component;
class GameObject;
class Transform;
}  // namespace engine

namespace engine::content {

// Objects nested deeper than this are refused: building, activating and destroying a
// hierarchy recurse along it, and no scene of a game needs more.
inline constexpr int kMaximumObjectNesting = 100;

class ObjectBuilder {
public:
    ObjectBuilder(const ContentFiles& files, ReadContext& ctx) : files_(files), ctx_(ctx) {}

    // Null when the description is too broken to make an object at all, or nested deeper
    // than kMaximumObjectNesting.
    GameObject* Build(const nlohmann::json& spec, Transform* parent);
    // Builds a prefab file's root under `parent`; null (with a problem) if it cannot.
    GameObject* BuildPrefab(const std::string& prefabFile, Transform* parent);
    // Points waiting references at their targets; `sceneRoots` are the scene's top objects.
    // Returns the references that found nothing (or the wrong thing).
    std::vector<ContentProblem> Resolve(const std::vector<GameObject*>& sceneRoots);

private:
    GameObject* BuildPlain(const nlohmann::json& spec, Transform* parent, bool prefabRoot);
    GameObject* BuildInstance(const nlohmann::json& spec, Transform* parent);
    void ReadCommon(const nlohmann::json& spec, GameObject& object);
    void ReadTransform(const nlohmann::json& spec, GameObject& object);
    void ReadComponents(const nlohmann::json& list, GameObject& object);
    void ReadFields(const nlohmann::json& fields, Component& component, const std::string& typeName);
    void ApplyOverrides(const nlohmann::json& list, GameObject& root);
    bool CheckKeys(const nlohmann::json& spec, std::initializer_list<const char*> allowed);

    const ContentFiles& files_;
    ReadContext& ctx_;
    std::vector<std::string> prefabStack_;
    int depth_ = 0;  // objects being built around the current one
};

}  // namespace engine::content
