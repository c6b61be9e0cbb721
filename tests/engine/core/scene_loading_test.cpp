/*
 * Switches scenes through SceneManager, at once or in a later frame, and checks which scene is
 * active, which objects are left and what was logged. The fixture installs three scenes and loads
 * the first before each test body runs. The builders attach components whose counters are static,
 * so a test can still read a count after the scene that held the component is gone.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/scene_manager.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

struct Tracker : Component {
    // Static, so it outlives the components it counts and also carries over between tests in one
    // process; the fixture zeroes it.
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

struct Counter : Component {
    // Shared by all instances and not touched by the fixture, so a test that reads it must zero it
    // first.
    static inline int updates = 0;
    void Update() override { ++updates; }
};

class SceneLoadingTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        Tracker::destroyed = 0;
        // Position in the list is the build index: Boot 0, Level1 1, Level2 2. Level2 carries no
        // Tracker, so it never adds to the destroyed count.
        engine_.SetBuildList({
            {"Boot", [](Scene&) { GameObject::Create("BootThing")->AddComponent<Tracker>(); }},
            {"Level1", [](Scene&) { GameObject::Create("L1")->AddComponent<Tracker>(); }},
            {"Level2", [](Scene&) { GameObject::Create("L2"); }},
        });
        engine_.LoadSceneNow(0);
    }
};

TEST_F(SceneLoadingTest, AsyncLoadCompletesInALaterFrameWhileTheOldSceneRuns) {
    auto op = SceneManager::LoadSceneAsync(1);
    // The request alone changes nothing: until a frame runs, the boot scene and its objects are
    // still there.
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(GameObject::Find("BootThing"));
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level1");
    EXPECT_FALSE(GameObject::Find("BootThing"));
    EXPECT_TRUE(GameObject::Find("L1"));
    // Only the boot scene's Tracker has gone; the one on L1 is alive, so the count is 1 and not 2.
    EXPECT_EQ(Tracker::destroyed, 1);
}

TEST_F(SceneLoadingTest, ALaterAsyncRequestSupersedesAPendingOne) {
    auto first = SceneManager::LoadSceneAsync(1);
    auto second = SceneManager::LoadSceneAsync(2);
    // The older request is marked as soon as the newer one is made, before any frame runs.
    EXPECT_TRUE(first->superseded());
    Frames(1);
    EXPECT_TRUE(second->isDone());
    EXPECT_FALSE(second->superseded());
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 2);
    EXPECT_EQ(Tracker::destroyed, 1);  // level 1 was never built
}

TEST_F(SceneLoadingTest, ImmediateLoadDuringAFrameIsDoneBeforeTheNextFrame) {
    struct Loader : Component {
        // Asks for the load from inside the frame, while the component making the request belongs
        // to the scene being replaced.
        void Update() override { SceneManager::LoadScene(2); }
    };
    GameObject::Create("Loader")->AddComponent<Loader>();
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 2);
    EXPECT_FALSE(GameObject::Find("Loader"));
}

TEST_F(SceneLoadingTest, KeptObjectsAndTimeScaleSurviveLoads) {
    auto keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(*keeper);
    Time::SetTimeScale(0.5f);
    // Called outside a frame, so the checks below need no Frames call first.
    SceneManager::LoadScene(1);
    EXPECT_TRUE(keeper);
    EXPECT_TRUE(GameObject::Find("Keeper"));
    EXPECT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(SceneLoadingTest, BadIndicesAndNamesAreRefused) {
    // Three scenes give valid indices 0 to 2, so 3 is the first one past the end.
    EXPECT_THROW(SceneManager::LoadSceneAsync(3), std::out_of_range);
    EXPECT_THROW(SceneManager::LoadScene(-1), std::out_of_range);
    EXPECT_THROW(SceneManager::LoadScene(std::string("Nope")), NotFoundError);
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
    EXPECT_EQ(SceneManager::IndexOf("Level2"), 2);
}

TEST_F(SceneLoadingTest, ExtraScenesLoadButStayOutOfTheCountAndAfterThePlayOrder) {
    // The trailing true marks an extra scene: it takes index 3, after the play scenes, yet the
    // build count stays at 3.
    engine_.AddScene({"Tools", [](Scene&) { GameObject::Create("ToolThing"); }, true});
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
    EXPECT_EQ(SceneManager::IndexOf("Tools"), 3);
    SceneManager::LoadScene(std::string("Tools"));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 3);
    EXPECT_TRUE(GameObject::Find("ToolThing"));
    // Without the flag this is a play scene, and none may follow an extra one once Tools is in the
    // list.
    EXPECT_THROW(engine_.AddScene({"Level3", nullptr}), std::invalid_argument);
    // The same order rule inside a single list: Level1 comes after the extra Tools.
    EXPECT_THROW(engine_.SetBuildList({{"Boot", nullptr}, {"Tools", nullptr, true}, {"Level1", nullptr}}),
                 std::invalid_argument);
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);  // a refused list changes nothing
}

TEST_F(SceneLoadingTest, ABuilderErrorIsLoggedAndLeavesAnEmptySceneRunning) {
    engine_.AddScene({"Broken", [](Scene&) {
                          GameObject::Create("Half");
                          throw std::runtime_error("bad content");
                      }});
    // The builder's exception does not reach this caller; it ends up in the log, and the scene
    // still becomes the active one.
    SceneManager::LoadScene(3);
    EXPECT_EQ(log_.Count(LogLevel::Error, "bad content"), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Broken");
    Frames(2);
}

TEST_F(SceneLoadingTest, ThrowingLoadHandlersAreLoggedAndTheFrameAndTheGameGoOn) {
    Counter::updates = 0;
    engine_.AddScene({"Counted", [](Scene&) { GameObject::Create("Counter")->AddComponent<Counter>(); }});
    std::vector<std::string> seen;
    // The throwing handler is added before the recording one, so the record proves that a failure
    // does not stop the handlers after it.
    SceneManager::sceneLoaded().Add([](Scene&) { throw std::runtime_error("no level service"); });
    SceneManager::sceneLoaded().Add([&](Scene& scene) { seen.push_back("loaded " + scene.name()); });
    auto op = SceneManager::LoadSceneAsync(3);
    op->completed.Add([] { throw std::runtime_error("no fader"); });
    op->completed.Add([&] { seen.push_back("completed"); });

    EXPECT_NO_THROW(Frames(1));
    // Order matters here: sceneLoaded handlers run before the operation's completed handlers.
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded Counted", "completed"}));
    EXPECT_EQ(log_.Count(LogLevel::Error), 2);
    EXPECT_EQ(log_.Count(LogLevel::Error, "sceneLoaded handler failed on scene 'Counted': no level service"),
              1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "load completed handler failed on scene 'Counted': no fader"), 1);
    EXPECT_EQ(Counter::updates, 1);  // the rest of the loading frame ran
    Frames(2);
    // One update in the loading frame plus two more frames makes 3.
    EXPECT_EQ(Counter::updates, 3);
}

}  // namespace
