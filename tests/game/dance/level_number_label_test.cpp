#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/content_project.h"
#include "engine/core/player_prefs.h"
#include "engine/core/preferences.h"
#include "engine/core/static_state.h"
#include "engine/physics/layer_names.h"
#include "engine/ui/text.h"
#include "game/game_content_types.h"
#include "support/engine_fixture.h"
#include "support/level_rotation.h"
#include "support/run_binary.h"
#include "support/test_paths.h"

using namespace engine;

namespace {

class LevelNumberLabelTest : public testing_support::EngineTest {
protected:
    std::string LabelAfterLoading(const char* scene, int levelsPlayed) {
        RegisterGameContentTypes();
        // A file of its own per load, so no case reads what an earlier one stored.
        engine_.SetPreferences(std::make_unique<Preferences>(
            dir_.path() / (std::string(scene) + "-" + std::to_string(levelsPlayed) + ".json")));
        if (levelsPlayed > 0) PlayerPrefs::SetInt("counter", levelsPlayed);
        auto project = content::LoadContentProject(std::string(testing_support::SourceDir()) + "/content");
        LayerNames::Assign(project.settings.layerNames);
        engine_.SetBuildList(content::MakeBuildList(project));
        engine_.LoadSceneNow(*content::FindScene(project, scene));
        Frames(2);
        auto label = GameObject::Find("HUD")->transform().Find("Widgets/LevelLabel");
        if (!label) return "no label";
        auto text = label->gameObject().GetComponent<Text>();
        return text->enabled() ? text->text : "hidden";
    }
    // The shipped rotation's length, so the cases hold as levels are added.
    static int Levels() {
        return static_cast<int>(
            testing_support::RotationLevels(std::filesystem::path(testing_support::SourceDir()) / "content")
                .size());
    }
    testing_support::TempDir dir_;
};

// The HUD says which level the player is on, counting on past the last scene as the
// analytics ordinal does.
TEST_F(LevelNumberLabelTest, ShowsTheLevelsPlayedCount) {
    EXPECT_EQ(LabelAfterLoading("Level1", 0), "LEVEL 1");
}

TEST_F(LevelNumberLabelTest, KeepsCountingAfterTheRotationWraps) {
    const int played = Levels() + 2;  // the second level of the second round
    EXPECT_EQ(LabelAfterLoading("Level2", played), "LEVEL " + std::to_string(played));
}

// A level opened directly (--scene) is named by its own place when the stored count points
// at another level; the playground is no level and shows no label.
TEST_F(LevelNumberLabelTest, ALevelOpenedOutOfOrderShowsItsOwnNumberAndThePlaygroundNone) {
    struct Case {
        const char* scene;
        int levelsPlayed;
        std::string label;
    };
    const int round = Levels() + 1;  // level 1 of the second round
    const Case cases[] = {
        {"Level3", 0, "LEVEL 3"},    {"Level5", 0, "LEVEL 5"},
        {"Level4", 2, "LEVEL 4"},    {"Level1", round, "LEVEL " + std::to_string(round)},
        {"playground", 0, "hidden"}, {"playground", 3, "hidden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " after " + std::to_string(c.levelsPlayed));
        EXPECT_EQ(LabelAfterLoading(c.scene, c.levelsPlayed), c.label);
        StaticState::ResetAll();
    }
}

}  // namespace
