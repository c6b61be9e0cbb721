#pragma once
// Decides which scene is played, loads scenes, keeps the player's progress in the stored
// preferences and reports level starts, restarts and completions. Sits in every scene; its
// state is shared by all instances and survives scene loads. Found through the bus: it
// publishes itself (as Ref<LevelService>) at start and whenever asked. Scenes outside the
// rotation (the playground, the experiments) store no progress and report no level start; a
// reload there reloads that scene.
#include <functional>

#include "engine/core/component.h"

namespace Vantrel::Runtime::Service {

class LevelService : public engine::Component {
public:
    static constexpr const char* KeyLevel = "level";
    static constexpr const char* CounterLevels = "counter";
    static constexpr const char* LastStartedLevel = "lastStartedLevel";

    void LoadNextScene();
    void LoadScene(int index);
    void ReloadCurrentScene();
    int GetActiveScene() const;
    int GetLevelsPlayed() const;
    // The number a player reads for the level scene `sceneIndex`: the levels-played ordinal
    // while it points at that scene of the rotation (so it counts on after the rotation
    // wraps), else the scene's own place in the rotation (a level opened directly, out of
    // the stored order). 0 for a scene that is not a level (boot, an extra scene).
    static int LevelNumberOf(int sceneIndex, int levelsPlayed, int sceneCount);
    int GetLevelNumber() const;

    // Back to a fresh process (tests).
    static void ResetStaticState();

protected:
    void Awake() override;
    void Start() override;

private:
    void Bind();
    static void LogLevelStart();
    static void LoadAsyncScene(int indexScene, std::function<void()> callback = nullptr);

    static int _indexActiveScene;
    static int _levelsPlayed;
    static int _lastStartedLevel;
};

}  // namespace Vantrel::Runtime::Service
