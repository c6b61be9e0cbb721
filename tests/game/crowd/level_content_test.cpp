#include <gtest/gtest.h>

#include <memory>

#include "engine/content/content_project.h"
#include "engine/core/preferences.h"
#include "engine/core/time.h"
#include "engine/physics/layer_names.h"
#include "game/game_content_types.h"
#include "support/engine_fixture.h"
#include "support/run_binary.h"
#include "support/test_paths.h"

using namespace engine;

namespace {

// Level 2 as shipped, left to drift.
class Level2ContentTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        RegisterGameContentTypes();
        engine_.SetPreferences(std::make_unique<Preferences>(dir_.path() / "preferences.json"));
        auto project = content::LoadContentProject(std::string(testing_support::SourceDir()) + "/content");
        LayerNames::Assign(project.settings.layerNames);
        engine_.SetBuildList(content::MakeBuildList(project));
        engine_.LoadSceneNow(*content::FindScene(project, "Level2"));
    }
    testing_support::TempDir dir_;
};

// Its second stretch carries a slow-motion gate that the dancer's body (layer 12, at the
// hips) passes through before the stretch arrives.
TEST_F(Level2ContentTest, TheTimeScaleDropsWhileTheDancerIsInTheGateAndComesBackAfter) {
    auto hips = GameObject::Find("FatGuy")->transform().Find("Rig/Hips");
    ASSERT_TRUE(hips);
    ASSERT_EQ(hips->gameObject().layer(), 12);
    auto gate = GameObject::Find("SubLevel2")->transform().Find("SlowMotionGate");
    ASSERT_TRUE(gate);
    enum class Phase { Before, Inside, After };
    Phase phase = Phase::Before;
    float lowest = 1, insideFrames = 0;
    bool restored = false;
    int slower = 0, faster = 0;  // frames in which the scale went down, and up
    for (int frame = 0; frame < 60 * 60 && !restored; ++frame) {
        const float scale = Time::timeScale();
        Frames(1);
        slower += Time::timeScale() < scale;
        faster += Time::timeScale() > scale;
        // The gate spans 5 units along the lane around its centre; the body is a sphere of 0.6.
        const float along = hips->position().z - gate->position().z;
        const bool inside = gate->gameObject().activeInHierarchy() && along > -3.1f && along < 3.1f;
        if (phase == Phase::Before && inside) phase = Phase::Inside;
        if (phase == Phase::Inside) {
            ++insideFrames;
            if (Time::timeScale() < lowest) lowest = Time::timeScale();
            if (!inside) phase = Phase::After;
        } else if (phase == Phase::Before) {
            ASSERT_EQ(Time::timeScale(), 1.f) << "frame " << frame;
        } else {
            restored = Time::timeScale() == 1.f;
        }
    }
    ASSERT_NE(phase, Phase::Before) << "the dancer never reached the gate";
    EXPECT_GT(insideFrames, 30);
    EXPECT_NEAR(lowest, 0.4f, 1e-4f) << "the zone's time scale is reached inside it";
    EXPECT_TRUE(restored) << "the time scale came back to 1 after the gate";
    // The service's 0.5 s at 1/60 s, both ways, although the gate's trigger speaks inside a
    // physics step that the slow motion itself shortens.
    EXPECT_EQ(slower, 29);
    EXPECT_EQ(faster, 29);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

// The praise banner is switched on for each completed stretch; its text pops in every time.
TEST_F(Level2ContentTest, ThePraisePopsInEachTimeItsBannerIsShown) {
    auto text = GameObject::Find("HUD")->transform().Find("PerfectScreen/PraiseText");
    ASSERT_TRUE(text);
    int shown = 0;
    bool wasActive = false;
    for (int frame = 0; frame < 60 * 60 && shown < 2; ++frame) {
        Frames(1);
        const bool active = text->gameObject().activeInHierarchy();
        if (active && !wasActive) {
            ++shown;
            EXPECT_LT(text->localScale().x, 0.7f) << "banner " << shown << " starts small";
            Seconds(0.5);
            EXPECT_NEAR(text->localScale().x, 1.f, 1e-4f) << "banner " << shown;
        }
        wasActive = active;
    }
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

}  // namespace
