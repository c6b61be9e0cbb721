/*
 * Loads a scene of the content project with a chosen play count in the preferences and compares
 * the level text on the HUD with it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/content/content_project.h"
#include "engine/core/player_prefs.h"
#include "engine/core/preferences.h"
#include "engine/physics/layer_names.h"
#include "engine/ui/text.h"
#include "game/game_content_types.h"
#include "support/engine_fixture.h"
#include "support/run_binary.h"
#include "support/test_paths.h"

using namespace engine;

namespace {

class LevelNumberLabelTest : public testing_support::EngineTest {
protected:
    std::string LabelAfterLoading(const char* scene, int levelsPlayed) {
        RegisterGameContentTypes();
        // The preferences go to a file in the temporary directory, and are set before the count is
        // written so that it lands there.
        engine_.SetPreferences(std::make_unique<Preferences>(dir_.path() / "preferences.json"));
        // With 0 the key stays unwritten, so the first test covers a player without a stored
        // count, who sees "LEVEL 1".
        if (levelsPlayed > 0) PlayerPrefs::SetInt("counter", levelsPlayed);
        auto project = content::LoadContentProject(std::string(testing_support::SourceDir()) + "/content");
        LayerNames::Assign(project.settings.layerNames);
        engine_.SetBuildList(content::MakeBuildList(project));
        engine_.LoadSceneNow(*content::FindScene(project, scene));
        Frames(2);
        auto label = GameObject::Find("HUD")->transform().Find("Widgets/LevelLabel");
        if (!label) return "no label";
        return label->gameObject().GetComponent<Text>()->text;
    }
    testing_support::TempDir dir_;
};

// The HUD says which level the player is on, counting on past the last scene as the
// analytics ordinal does.
TEST_F(LevelNumberLabelTest, ShowsTheLevelsPlayedCount) {
    EXPECT_EQ(LabelAfterLoading("Level1", 0), "LEVEL 1");
}

TEST_F(LevelNumberLabelTest, KeepsCountingAfterTheRotationWraps) {
    // Level2 with a count of 7 tells the two sources apart: the number follows the count, not the
    // scene.
    EXPECT_EQ(LabelAfterLoading("Level2", 7), "LEVEL 7");
}

}  // namespace
