/*
 * Plays the level flow from the outside: a test lets time pass, publishes end messages and clicks
 * at screen positions, then reads the active scene index, the stored preferences and the recorded
 * SDK calls. The fixture has already launched the build when a test body begins, so the boot scene
 * is active and the first frame leads on to a level. A level's report comes two seconds after its
 * start, which is why the waits before report checks are longer than that. Launch keeps the
 * preferences but installs a new recorder, so counts after a relaunch cover the new run alone.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>

#include "level_flow_fixture.h"
#include "runtime/extensions/message_extension.h"
#include "runtime/service/messages/end_game_message.h"

using namespace level_flow;
using Vantrel::Runtime::Extensions::MessageExtension;
using Vantrel::Runtime::Service::Messages::EndGameMessage;

namespace {

// These must match the positions BuildLevel gives the buttons, because Click aims at coordinates
// and knows nothing of the screens.
constexpr Vector2 kRestartButton{100, 1800}, kVictoryButton{540, 960}, kDefeatButton{540, 700};

TEST_F(LevelFlowTest, FreshInstallLoadsLevelOneAndReportsItsStartTwoSecondsLater) {
    EXPECT_EQ(ActiveIndex(), 0);
    Frames(1);
    EXPECT_EQ(ActiveIndex(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("counter"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 1);
    EXPECT_EQ(sdks_->Count("LevelStarted"), 0);  // nothing new started
    // The two waits bracket the two second delay: 1.9 seconds is still too early, and 0.2 more
    // makes 2.1.
    Seconds(1.9);
    EXPECT_EQ(sdks_->Count("LevelStarted"), 0);  // nothing new started
    Seconds(0.2);
    EXPECT_EQ(Started(1), 1);
    EXPECT_EQ(
        sdks_->Count(
            "attribution.event af_level Vantrel Analytics_LevelStarted_1=Vantrel Analytics_LevelStarted_1"),
        1);
    EXPECT_EQ(PlayerPrefs::GetInt("lastStartedLevel"), 1);
    EXPECT_EQ(log_.Count(LogLevel::Info, "Vantrel Analytics_LevelStarted_1"), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(LevelFlowTest, VictoryReportsTheOrdinalThenLoadsTheNextLevelAndWrapsAfterTheLast) {
    Seconds(2.5);
    EXPECT_FALSE(GameObject::Find("VictoryScreen"));
    MessageExtension::Publish(EndGameMessage(true));
    MessageExtension::Publish(EndGameMessage(false));  // only the first end message counts
    EXPECT_TRUE(GameObject::Find("VictoryScreen"));
    EXPECT_FALSE(GameObject::Find("DefeatScreen"));
    Click(kVictoryButton);
    EXPECT_EQ(Completed(1), 1);
    EXPECT_EQ(sdks_->Count("attribution.event af_success"), 1);
    // Click has already run one frame for the press and one for the release; this one gives the
    // requested load time to take effect before the index is read.
    Frames(1);
    EXPECT_EQ(ActiveIndex(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("counter"), 2);
    // Levels 2 and 3 won in turn; the last level's victory leads back to scene 1 as ordinal 4.
    for (int expectedNext : {3, 1}) {
        Seconds(2.5);
        MessageExtension::Publish(EndGameMessage(true));
        Click(kVictoryButton);
        Frames(1);
        EXPECT_EQ(ActiveIndex(), expectedNext);
    }
    Seconds(2.5);
    // Scene index and ordinal part here: scene 1 is active again, but three victories have raised
    // the counter from 1 to 4, so the start is reported for 4.
    EXPECT_EQ(Started(4), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("counter"), 4);
}

TEST_F(LevelFlowTest, ReloadByKeyOrButtonReportsARestartOfTheSameOrdinal) {
    Seconds(2.5);
    Input::Inject({RawInputEvent::Kind::Key, {}, KeyCode::R});
    Frames(1);
    Frames(1);
    EXPECT_EQ(ActiveIndex(), 1);
    Seconds(2.1);
    // The ordinal is still 1 and was already stored as lastStartedLevel, so the reloaded scene
    // reports a restart; the single start comes from the first load.
    EXPECT_EQ(Restarted(1), 1);
    EXPECT_EQ(Started(1), 1);
    Click(kRestartButton);
    Seconds(2.1);
    EXPECT_EQ(Restarted(1), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("counter"), 1);
}

TEST_F(LevelFlowTest, ARelaunchResumesTheStoredLevelAndReportsARestart) {
    Seconds(2.5);
    MessageExtension::Publish(EndGameMessage(true));
    Click(kVictoryButton);
    Seconds(2.5);  // level 2, ordinal 2, start reported
    EXPECT_EQ(Started(2), 1);
    Launch();
    Frames(1);
    EXPECT_EQ(ActiveIndex(), 2);
    Seconds(2.1);
    EXPECT_EQ(Restarted(2), 1);
    EXPECT_EQ(sdks_->Count("LevelStarted"), 0);  // nothing new started
}

TEST_F(LevelFlowTest, AStoredLevelBeyondTheBuildStartsLevelOneKeepingTheCounter) {
    PlayerPrefs::SetInt("level", 4);  // the build has scenes 0..3
    PlayerPrefs::SetInt("counter", 9);
    PlayerPrefs::Save();
    Launch();
    Frames(1);
    EXPECT_EQ(ActiveIndex(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("counter"), 9);
    Seconds(2.1);
    EXPECT_EQ(Started(9), 1);
}

TEST_F(LevelFlowTest, AStoredLevelOutsideTheLevelScenesBootsLevelOneWithOneStartReport) {
    struct Case {
        const char* what;
        std::function<void()> store;
        // Warnings expected after one launch. A value stored under the wrong type costs one, a
        // number out of range none; the count begins again with each Launch, so the last case
        // expects 0 after a case with 1.
        int warnings;
    };
    const Case cases[] = {
        {"level 0 (the boot scene)", [] { PlayerPrefs::SetInt("level", 0); }, 0},
        {"level -5", [] { PlayerPrefs::SetInt("level", -5); }, 0},
        {"level \"3\" (a string)", [] { PlayerPrefs::SetString("level", "3"); }, 1},
        {"level 4 (the scene count, an extra scene)", [] { PlayerPrefs::SetInt("level", 4); }, 0},
    };
    for (const Case& c : cases) {
        // Without this the previous case's lastStartedLevel of 1 would remain, and the next launch
        // would report a restart instead of a start.
        PlayerPrefs::DeleteAll();
        c.store();
        Launch();
        Frames(1);
        EXPECT_EQ(ActiveIndex(), 1) << c.what;
        Seconds(2.1);
        EXPECT_EQ(ActiveIndex(), 1) << c.what;
        EXPECT_EQ(sdks_->Count("gameAnalytics.initialize"), 1) << c.what << ": the boot scene ran once";
        EXPECT_EQ(sdks_->Count("gameAnalytics.progression"), 1) << c.what;
        EXPECT_EQ(Started(1), 1) << c.what;
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 1) << c.what;
        EXPECT_EQ(Log::warningCount(), c.warnings) << c.what;
        EXPECT_EQ(Log::errorCount(), 0) << c.what;
    }
}

TEST_F(LevelFlowTest, AVictoryInAnExtraSceneLeadsToLevelOneAndTheRotationNeverReachesIt) {
    SceneManager::LoadScene(std::string("Aquarium"));
    Seconds(2.5);
    MessageExtension::Publish(EndGameMessage(true));
    Click(kVictoryButton);
    Frames(1);
    EXPECT_EQ(ActiveIndex(), 1);
    // Six victories from level 1 visit 2, 3, 1, 2, 3, 1, so the wrap after the last level is
    // crossed twice.
    for (int won = 0; won < 6; ++won) {
        Seconds(2.5);
        MessageExtension::Publish(EndGameMessage(true));
        Click(kVictoryButton);
        Frames(1);
        EXPECT_GE(ActiveIndex(), 1);
        EXPECT_LE(ActiveIndex(), 3);
    }
}

TEST_F(LevelFlowTest, CountersAtTheLargestIntStayThere) {
    constexpr int kMax = std::numeric_limits<int>::max();
    PlayerPrefs::SetInt("counter", kMax);
    // One below the counter, so the first report is a start. The victory then leaves the counter
    // where it is, as one more would overflow an int, and the next level finds its ordinal already
    // started.
    PlayerPrefs::SetInt("lastStartedLevel", kMax - 1);
    Launch();
    Seconds(2.5);
    EXPECT_EQ(Started(kMax), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("lastStartedLevel"), kMax);
    MessageExtension::Publish(EndGameMessage(true));
    Click(kVictoryButton);
    EXPECT_EQ(Completed(kMax), 1);
    Frames(1);
    EXPECT_EQ(ActiveIndex(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("counter"), kMax);
    Seconds(2.1);
    EXPECT_EQ(Restarted(kMax), 1) << "the ordinal cannot grow further; the level counts as replayed";
    EXPECT_EQ(PlayerPrefs::GetInt("lastStartedLevel"), kMax);
    EXPECT_EQ(Log::errorCount(), 0);
}

TEST_F(LevelFlowTest, ADamagedPreferencesFileStartsLevelOneFromDefaults) {
    // The temporary stream closes at the end of this statement, so the torn text is on disk before
    // Launch reads the file.
    std::ofstream(dir_.path() / "preferences.json") << "{ torn";
    Launch();
    EXPECT_TRUE(loadResult_.movedAside);
    Frames(1);
    EXPECT_EQ(ActiveIndex(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("counter"), 1);
}

TEST_F(LevelFlowTest, DefeatShowsTheDefeatScreenWhoseButtonReloads) {
    // Half a second is short of the report delay, so the defeat and the reload happen while the
    // first scene's report is still pending.
    Seconds(0.5);
    MessageExtension::Publish(EndGameMessage(false));
    EXPECT_TRUE(GameObject::Find("DefeatScreen"));
    EXPECT_FALSE(GameObject::Find("VictoryScreen"));
    Click(kDefeatButton);
    Frames(1);
    EXPECT_EQ(ActiveIndex(), 1);
    EXPECT_FALSE(GameObject::Find("DefeatScreen"));  // a new scene: end screens hidden again
    Seconds(2.1);
    // The first scene's pending report (it was created before the reload) says started; the
    // reloaded scene's report says restarted.
    EXPECT_EQ(Started(1), 1);
    EXPECT_EQ(Restarted(1), 1);
}

TEST_F(LevelFlowTest, AScreenDestroyedBeforeItsButtonNoLongerAnswersItsClicks) {
    Frames(1);
    // A scene load would destroy this object and turn the reference false, so a HUD that is still
    // there proves that the click reloaded nothing.
    Ref<GameObject> hud = GameObject::Find("HUD");
    auto screen = GameObject::Find("GameScreen")->GetComponent<HUD::GameScreen>();
    Destroy(*screen);  // the button, a child of the screen's object, stays
    Frames(1);         // the screen's memory goes here
    Click(kRestartButton);
    Frames(1);
    EXPECT_TRUE(hud) << "no reload was asked for";
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

}  // namespace
