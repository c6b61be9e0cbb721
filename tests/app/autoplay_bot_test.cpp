// The demo player in-process on a small HUD: it grabs a marker that came up after a person's
// pause and draws a closed loop, taps once the tap hint shows, never presses a button that
// belonged to the play, and counts a level when the end button's press loads the next scene.
#include "app/autoplay_bot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_fixture.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

struct BotEvent {
    RawInputEvent::Kind kind;
    Vector2 at;
    double time;
};

class AutoplayBotTest : public testing_support::UiTest {
protected:
    AutoplayBotTest() {
        auto build = [this](Scene&) {
            auto hud = MakeHud();
            dot_ = MakeImage("Dot", *hud, {300, 500}, {60, 60}, ImageShape::Ellipse)->gameObject();
            auto restart = MakeImage("Restart", *hud, {100, 1800}, {120, 120}, ImageShape::Ellipse);
            restart_ = restart->gameObject();
            restart->gameObject().AddComponent<Button>()->onClick.Add([this] { ++restarts_; });
            hint_ = MakeRect("Hint", *hud, {540, 400}, {600, 100})->AddComponent<Text>();
            hint_->text = "TAP! TAP! TAP!";
            hint_->raycastTarget = false;
            hint_->SetEnabled(false);
            auto next = MakeImage("Next", *hud, {540, 960}, {400, 150});
            next->gameObject().AddComponent<Button>()->onClick.Add([] { SceneManager::LoadScene(1); });
            next_ = next->gameObject();
            next_->SetActive(false);
        };
        engine_.SetBuildList({{"A", build}, {"B", build}});
        engine_.LoadSceneNow(0);
        engine_.input().SetObserver([this](const RawInputEvent& e) {
            events_.push_back({e.kind, e.position, engine_.time().unscaledTime});
        });
    }
    std::vector<BotEvent> Of(RawInputEvent::Kind kind) const {
        std::vector<BotEvent> out;
        for (auto& e : events_)
            if (e.kind == kind) out.push_back(e);
        return out;
    }

    Ref<GameObject> dot_, next_, restart_;
    Ref<Text> hint_;
    int restarts_ = 0;
    std::vector<BotEvent> events_;
};

TEST_F(AutoplayBotTest, DrawsAMoveFromAMarkerTapsTheFinaleAndPressesOnlyTheEndButton) {
    app::AutoplayBot bot(engine_, {.levels = 1, .seed = 3});
    engine_.input().SetFeeder(bot.AsFeeder());
    Seconds(4);
    using Kind = RawInputEvent::Kind;
    ASSERT_EQ(Of(Kind::PointerDown).size(), 1u);
    ASSERT_EQ(Of(Kind::PointerUp).size(), 1u);
    const BotEvent down = Of(Kind::PointerDown)[0], up = Of(Kind::PointerUp)[0];
    EXPECT_EQ(down.at, Vector2(300, 500));
    EXPECT_GE(down.time, app::AutoplayBot::kReactionSeconds);  // seen before grabbed
    EXPECT_NEAR(up.time - down.time, app::AutoplayBot::kDragSeconds, 1.0 / 30);
    EXPECT_EQ(up.at, down.at);  // the loop closes under the finger
    float farthest = 0;
    for (auto& m : Of(Kind::PointerMove)) farthest = std::max(farthest, glm::distance(m.at, down.at));
    EXPECT_GT(farthest, 100.f);
    EXPECT_GT(Of(Kind::PointerMove).size(), 60u);  // a move every frame or so

    // The marker goes, the hint comes: taps several times a second, on no button. A play
    // button that was away when the finale began and comes back is still not the end.
    events_.clear();
    dot_->transform().SetLocalScale(Vector3(0.f));
    restart_->SetActive(false);
    hint_->SetEnabled(true);
    Seconds(1);
    restart_->SetActive(true);
    Seconds(2);
    const auto taps = Of(Kind::PointerDown);
    EXPECT_GE(taps.size(), 15u);
    EXPECT_LE(taps.size(), 19u);
    EXPECT_EQ(Of(Kind::PointerUp).size(), taps.size());
    EXPECT_EQ(restarts_, 0);
    EXPECT_EQ(bot.levelsFinished(), 0);

    // The end screen's button: read a moment, pressed once, and the next scene counts.
    next_->SetActive(true);
    Seconds(2);
    EXPECT_EQ(restarts_, 0);
    EXPECT_EQ(engine_.activeScene().name(), "B");
    EXPECT_EQ(bot.levelsFinished(), 1);
    EXPECT_TRUE(bot.done());
    events_.clear();
    Seconds(2);
    EXPECT_TRUE(events_.empty());  // done: the bot's hands are off
    engine_.input().SetFeeder(nullptr);
}

}  // namespace
