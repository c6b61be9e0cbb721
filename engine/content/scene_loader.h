#pragma once
// Builds scene and prefab files into objects. The whole tree, with every field value, is
// built before the scene's lifecycle starts; references resolve once everything exists.
#include <functional>
#include <string>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/content/content_files.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace engine::content {

struct LoadOutcome {
    std::vector<ContentProblem> errors;      // authoring mistakes: the load failed
    std::vector<ContentProblem> unresolved;  // references that found nothing (logged, play goes on)
};

class SceneLoader {
public:
    explicit SceneLoader(const ContentFiles& files) : files_(files) {}

    // Builds the scene file's objects into the scene being built (Engine::sceneForNewObjects).
    // Throws ContentError on authoring mistakes; unresolved references are logged as errors.
    void LoadScene(const std::string& sceneFile);
    // Same, collecting everything instead of throwing or logging (validation).
    LoadOutcome CheckScene(const std::string& sceneFile);
    // Same, handing the scene as built (prefabs applied, references resolved, nothing
    // started) to `inspect` before it is thrown away: for checks of what the objects say
    // together. Not called when the file did not build.
    LoadOutcome CheckScene(const std::string& sceneFile, const std::function<void(const Scene&)>& inspect);
    // Builds one copy of a prefab file under `parent` (or as a root). Throws ContentError.
    GameObject& LoadPrefab(const std::string& prefabFile, Transform* parent = nullptr);
    LoadOutcome CheckPrefab(const std::string& prefabFile);
    // A part alone, with its defaults: its authoring mistakes. Its references name objects
    // of the scenes that include it, so they are checked through those scenes.
    LoadOutcome CheckPart(const std::string& partFile);

private:
    const ContentFiles& files_;
};

}  // namespace engine::content
