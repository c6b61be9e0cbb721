#include <gtest/gtest.h>

#include <memory>

#include "engine/content/content_project.h"
#include "engine/core/preferences.h"
#include "engine/core/time.h"
#include "engine/physics/layer_names.h"
#include "engine/render/animator.h"
#include "game/crowd/alice_striker.h"
#include "game/finale/forwarder.h"
#include "game/game_content_types.h"
#include "support/engine_fixture.h"
#include "support/run_binary.h"
#include "support/test_paths.h"

using namespace engine;

namespace {

// A level as shipped, left to drift.
class ShippedLevelTest : public testing_support::EngineTest {
protected:
    void Load(const char* scene) {
        RegisterGameContentTypes();
        engine_.SetPreferences(std::make_unique<Preferences>(dir_.path() / "preferences.json"));
        auto project = content::LoadContentProject(std::string(testing_support::SourceDir()) + "/content");
        LayerNames::Assign(project.settings.layerNames);
        engine_.SetBuildList(content::MakeBuildList(project));
        engine_.LoadSceneNow(*content::FindScene(project, scene));
    }
    testing_support::TempDir dir_;
};

class Level2ContentTest : public ShippedLevelTest {
protected:
    void SetUp() override { Load("Level2"); }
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
        // Only the change from hidden to shown counts, so a banner that stays up for many frames
        // is one showing.
        if (active && !wasActive) {
            ++shown;
            EXPECT_LT(text->localScale().x, 0.7f) << "banner " << shown << " starts small";
            Seconds(0.5);
            EXPECT_NEAR(text->localScale().x, 1.f, 1e-4f) << "banner " << shown;
        }
        // This stores the state read before the half-second wait; the next pass reads the banner
        // afresh, so hiding during the wait is still noticed.
        wasActive = active;
    }
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

class Level1ContentTest : public ShippedLevelTest {
protected:
    void SetUp() override { Load("Level1"); }
};

// A placed crowd dancer stands in a group, and once its sublevel carries it off, under the
// sublevel: either way the dancer's striker reaches that dancer when they touch.
TEST_F(Level1ContentTest, AStrikerContactStopsThePlacedDancerTouchedBeforeAndAfterItRidesWithItsSublevel) {
    auto striker = GameObject::Find("FatGuy")->transform().Find("RedCollider (1)");
    ASSERT_TRUE(striker);
    int badHits = 0;
    striker->GetComponent<AliceStriker>()->OnBadHit.Add([&] { ++badHits; });
    Ref<GameObject> alice = GameObject::Find("PlacedAliceLeft");
    ASSERT_TRUE(alice);
    auto body = alice->transform().Find("Body");
    ASSERT_TRUE(body);
    Ref<Animator> dance = body->GetComponent<Animator>();
    ASSERT_TRUE(dance);
    auto sublevel = GameObject::Find("SubLevel2");
    ASSERT_TRUE(sublevel);

    // Facing the striker, hips in its sphere, hands, feet and neck clear of it and of the
    // dancer's own limbs: one contact.
    const auto touching = [&] {
        return striker->position() + Vector3{0, -0.6f, 0} - alice->transform().forward();
    };
    const auto touchAndLeave = [&](const char* when) {
        SCOPED_TRACE(when);
        const int before = badHits;
        ASSERT_TRUE(dance->enabled());
        alice->transform().SetPosition(touching());
        Frames(3);
        EXPECT_EQ(badHits, before + 1);
        EXPECT_FALSE(dance->enabled());
        Frames(60);  // a knock-over would have destroyed it by now
        ASSERT_TRUE(alice) << "knocked over, not stopped by the striker";
        EXPECT_EQ(badHits, before + 1) << "staying in touch is no new hit";
    };

    Frames(10);
    ASSERT_EQ(alice->transform().parent()->gameObject().name, "PlacedCrowd");
    touchAndLeave("in its group");
    alice->transform().SetPosition({-4.4f, 0, -4.5f});
    dance->SetEnabled(true);

    for (int frame = 0; frame < 60 * 60 && alice->transform().parent() != &sublevel->transform(); ++frame)
        Frames(1);
    ASSERT_EQ(alice->transform().parent(), &sublevel->transform()) << "never rode with its sublevel";
    // Held still: at full speed the sublevel would carry the dancer past in one step.
    sublevel->GetComponent<Forwarder>()->SetEnabled(false);
    touchAndLeave("riding under its sublevel");
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

}  // namespace
