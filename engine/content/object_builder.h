#pragma once
// Turns one object description (and its children, components and prefab instances) into
// objects. Problems go to the read context; references wait in it for Resolve().
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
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
    // `parameters` is an instance's "parameters" object, read at `parametersPath` of the
    // current file; without it the prefab's defaults stand.
    GameObject* BuildPrefab(const std::string& prefabFile, Transform* parent,
                            const nlohmann::json* parameters = nullptr,
                            const std::string& parametersPath = {});
    // An entry {"include": "parts/x.json", ...} of a scene's (or a part's) object list: the
    // part's objects are built as scene roots and appended to `roots`.
    void BuildPart(const nlohmann::json& spec, std::vector<GameObject*>& roots);
    // Points waiting references at their targets; `sceneRoots` are the scene's top objects.
    // Returns the references that found nothing (or the wrong thing).
    std::vector<ContentProblem> Resolve(const std::vector<GameObject*>& sceneRoots);

private:
    GameObject* BuildPlain(const nlohmann::json& spec, Transform* parent, bool prefabRoot);
    // `prefabRoot`: the instance is a prefab file's root, so its references are relative to it.
    GameObject* BuildInstance(const nlohmann::json& spec, Transform* parent, bool prefabRoot = false);
    void ReadCommon(const nlohmann::json& spec, GameObject& object);
    void ReadTransform(const nlohmann::json& spec, GameObject& object);
    void ReadComponents(const nlohmann::json& list, GameObject& object);
    void ReadFields(const nlohmann::json& fields, Component& component, const std::string& typeName);
    // `find` gives the object an override's path names (null: none); `owner` names the
    // prefab or part in messages.
    void ApplyOverrides(const nlohmann::json& list, const std::function<Transform*(const std::string&)>& find,
                        const std::string& owner);
    // With the context at the top of a prefab or part document: its parameters (defaults,
    // then the values `given` at `givenFile`:`givenPath` by the instance) filled into
    // `doc[key]`; nullopt when it uses none (then `doc[key]` stands as written).
    std::optional<nlohmann::json> WithParameters(const nlohmann::json& doc, const char* key,
                                                 const nlohmann::json* given, const std::string& givenFile,
                                                 const std::string& givenPath);
    bool CheckKeys(const nlohmann::json& spec, std::initializer_list<const char*> allowed);

    const ContentFiles& files_;
    ReadContext& ctx_;
    std::vector<std::string> prefabStack_;
    int depth_ = 0;  // objects being built around the current one
};

}  // namespace engine::content
