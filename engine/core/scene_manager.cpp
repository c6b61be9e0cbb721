/*
 * Passes scene queries and load requests on to the current engine context, whose build list is
 * indexed by position. A load by name is first turned into an index and then follows the same path
 * as a load by index.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace engine {

Scene& SceneManager::GetActiveScene() {
    return Engine::Current().activeScene();
}

// Not the length of the list: with entries A, B and an extra C this gives 2, while GetEntry still
// accepts index 2.
int SceneManager::sceneCountInBuildSettings() {
    const auto& list = Engine::Current().buildList();
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [](const SceneEntry& e) { return !e.extra; }));
}

const SceneEntry& SceneManager::GetEntry(int buildIndex) {
    const auto& list = Engine::Current().buildList();
    // The negative case has to be refused before the cast to an unsigned index below.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size()))
        throw std::out_of_range("scene index " + std::to_string(buildIndex) + " is outside the build list");
    return list[static_cast<std::size_t>(buildIndex)];
}

// Names are compared exactly, and the first match wins when two entries share a name.
int SceneManager::IndexOf(const std::string& name) {
    const auto& list = Engine::Current().buildList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

// Turns the -1 of IndexOf into an exception, so an unknown name fails in the caller's own call and
// never reaches the engine as an index.
static int RequireIndex(const std::string& name) {
    const int index = SceneManager::IndexOf(name);
    if (index < 0) throw NotFoundError("no scene named '" + name + "' in the build list");
    return index;
}

void SceneManager::LoadScene(int buildIndex) {
    Engine::Current().RequestLoad(buildIndex);
}
void SceneManager::LoadScene(const std::string& name) {
    LoadScene(RequireIndex(name));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return Engine::Current().RequestLoadAsync(buildIndex);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    return LoadSceneAsync(RequireIndex(name));
}

Event<Scene&>& SceneManager::sceneLoaded() {
    return Engine::Current().sceneLoaded;
}

}  // namespace engine
