#include "runtime/service/level_service.h"

#include <limits>

#include "engine/core/engine.h"
#include "engine/core/player_prefs.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/static_state.h"
#include "engine/platform/sdk/analytics_sdks.h"
#include "engine/rx/disposable.h"
#include "engine/rx/message_broker.h"
#include "runtime/extensions/message_extension.h"
#include "runtime/service/analytics/vantrel_analytics.h"
#include "runtime/service/messages/get_level_service_message.h"
#include "runtime/service/messages/load_level_message.h"
#include "runtime/utility/timer.h"

namespace Vantrel::Runtime::Service {

using Code::Runtime::Analytics::VantrelAnalytics;
using engine::PlayerPrefs;
using engine::SceneManager;

// -1 means no scene chosen yet. The counter starts at 1 and the last started level at 0, so the
// first report counts as a start.
int LevelService::_indexActiveScene = -1;
int LevelService::_levelsPlayed = 1;
int LevelService::_lastStartedLevel = 0;

namespace {
// The counters come from stored progress, which may hold the largest int: they stop there
// rather than overflow.
int CountUpLevel(int counter) {
    return counter < std::numeric_limits<int>::max() ? counter + 1 : counter;
}

// The scenes after the play order (the playground, the experiments) are no levels: playing
// them must leave the player's progress as it was.
bool OutsideTheRotation(int buildIndex) {
    return buildIndex >= SceneManager::sceneCountInBuildSettings();
}
}  // namespace

void LevelService::ResetStaticState() {
    _indexActiveScene = -1;
    _levelsPlayed = 1;
    _lastStartedLevel = 0;
}

void LevelService::Awake() {
    // A stored value of the wrong type is one warning and leaves the default (GetStoredInt).
    if (auto counter = PlayerPrefs::GetStoredInt(CounterLevels)) _levelsPlayed = *counter;
    if (auto last = PlayerPrefs::GetStoredInt(LastStartedLevel)) _lastStartedLevel = *last;
    const int activeIndex = SceneManager::GetActiveScene().buildIndex();
    if (OutsideTheRotation(activeIndex)) {
        _indexActiveScene = activeIndex;  // R reloads this scene
    } else if (activeIndex != 0) {
        VantrelAnalytics::Initialize();
        // Bound to no owner: a reload within the 2 s still reports this scene's start.
        Utility::Timer::RunAfter(2.0, &LevelService::LogLevelStart);
        _indexActiveScene = activeIndex;
    } else {
        auto& sdks = engine::sdk::AnalyticsSdks::Current();
        sdks.attribution().Start();
        sdks.gameAnalytics().Initialize();
        if (auto level = PlayerPrefs::GetStoredInt(KeyLevel)) _indexActiveScene = *level;
        // Only level scenes are ever stored; anything else (none, the boot scene itself, a
        // damaged value, a longer build's level) starts level 1, so boot never loads boot.
        const int toLoad =
            (_indexActiveScene < 1 || _indexActiveScene >= SceneManager::sceneCountInBuildSettings())
                ? 1
                : _indexActiveScene;
        LoadScene(toLoad);
    }
    Bind();
}

void LevelService::Start() {
    engine::MessageBroker::Default().Publish(engine::Ref<LevelService>(this));
}

// Start announces the service once; this subscription answers those who ask later, and AddTo ends
// it with the component.
void LevelService::Bind() {
    engine::Ref<LevelService> self(this);
    engine::MessageBroker::Default()
        .Receive<Messages::GetLevelServiceMessage>()
        .Subscribe([self](const Messages::GetLevelServiceMessage&) {
            engine::MessageBroker::Default().Publish(self);
        })
        .AddTo(*this);
}

void LevelService::LoadScene(int index) {
    _indexActiveScene = index;
    LoadAsyncScene(_indexActiveScene);
}

void LevelService::ReloadCurrentScene() {
    LoadScene(_indexActiveScene);
}

void LevelService::LoadNextScene() {
    if (!OutsideTheRotation(SceneManager::GetActiveScene().buildIndex()))
        _levelsPlayed = CountUpLevel(_levelsPlayed);
    const int current = SceneManager::GetActiveScene().buildIndex();
    int next = current + 1;
    if (current < 1 || next >= SceneManager::sceneCountInBuildSettings()) next = 1;
    _indexActiveScene = next;
    LoadAsyncScene(next);
}

int LevelService::GetActiveScene() const {
    return _indexActiveScene;
}
int LevelService::GetLevelsPlayed() const {
    return _levelsPlayed;
}

int LevelService::LevelNumberOf(int sceneIndex, int levelsPlayed, int sceneCount) {
    const int levels = sceneCount - 1;
    if (sceneIndex < 1 || sceneIndex > levels) return 0;
    if (levelsPlayed >= 1 && (levelsPlayed - 1) % levels + 1 == sceneIndex) return levelsPlayed;
    return sceneIndex;
}

int LevelService::GetLevelNumber() const {
    return LevelNumberOf(SceneManager::GetActiveScene().buildIndex(), _levelsPlayed,
                         SceneManager::sceneCountInBuildSettings());
}

void LevelService::LogLevelStart() {
    if (_lastStartedLevel >= _levelsPlayed) {
        VantrelAnalytics::LogLevelRestart(_levelsPlayed);
        return;
    }
    _lastStartedLevel = CountUpLevel(_lastStartedLevel);
    PlayerPrefs::SetInt(LastStartedLevel, _lastStartedLevel);
    VantrelAnalytics::LogLevelStart(_levelsPlayed);
}

void LevelService::LoadAsyncScene(int indexScene, std::function<void()> callback) {
    Extensions::MessageExtension::Publish(Messages::LoadLevelMessage());
    // Only the rotation stores where the player is: from a scene outside it, or to one, the
    // stored level stays the last level played.
    if (!OutsideTheRotation(SceneManager::GetActiveScene().buildIndex()) && !OutsideTheRotation(indexScene)) {
        PlayerPrefs::SetInt(CounterLevels, _levelsPlayed);
        PlayerPrefs::SetInt(KeyLevel, indexScene);
        PlayerPrefs::Save();
    }
    auto operation = SceneManager::LoadSceneAsync(indexScene);
    if (callback) operation->completed.Add(std::move(callback));
}

}  // namespace Vantrel::Runtime::Service
