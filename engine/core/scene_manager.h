#pragma once
// The build list and scene loading. Until scene files exist, scenes may be registered as
// builder functions that create the objects.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"

namespace engine {

class Scene;

// Progress of an asynchronous load. A later load request supersedes a pending one: the
// superseded operation is done without ever activating.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    bool superseded() const { return superseded_; }
    int buildIndex() const { return buildIndex_; }
    Event<> completed;

private:
    friend class Engine;
    int buildIndex_ = -1;
    bool done_ = false;
    bool superseded_ = false;
};

struct SceneEntry {
    std::string name;
    // Creates the scene's objects (in the scene being built); may throw on bad content.
    std::function<void(Scene&)> build;
    // Outside the play order (tools, experiments): loadable by name or index like any other
    // scene, but listed after all play-order scenes and not counted by
    // sceneCountInBuildSettings, so code that walks the levels by index never reaches it.
    bool extra = false;
};

class SceneManager {
public:
    static Scene& GetActiveScene();
    // The play-order scenes only; extra scenes have the indices after them.
    static int sceneCountInBuildSettings();
    // std::out_of_range for an index outside the build list.
    static const SceneEntry& GetEntry(int buildIndex);
    // Build index of a name, or -1.
    static int IndexOf(const std::string& name);

    // Takes effect at the end of the current frame (at once outside a frame): the old
    // scene is gone before the next frame starts.
    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& name);
    // Completes in a later frame while the current scene keeps running.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    // Raised after a scene was activated (its objects created and enabled).
    static Event<Scene&>& sceneLoaded();
};

}  // namespace engine
