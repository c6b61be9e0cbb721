// The shipped HUD on the screens players have: a small phone window, a phone, a tall phone
// (19.5:9) and a tablet. Every button and every text box lies inside the screen (texts
// shrink to fit their boxes when drawn, tests/engine/render_gl), the win lines stay inside
// at the peak of their 1.5 pulse, buttons do not overlap, and the F1 panel leaves every
// button free.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/content_project.h"
#include "engine/core/preferences.h"
#include "engine/physics/layer_names.h"
#include "engine/platform/debug_overlay.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/game_content_types.h"
#include "support/engine_fixture.h"
#include "support/run_binary.h"
#include "support/test_paths.h"

using namespace engine;

namespace {

struct ScreenSize {
    int width, height;
};
const ScreenSize kScreens[] = {{540, 960}, {720, 1280}, {1080, 2340}, {1536, 2048}};

bool Inside(const Rect& r, const ScreenSize& s) {
    return r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= static_cast<float>(s.width) + 0.01f &&
           r.yMax() <= static_cast<float>(s.height) + 0.01f;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

std::string Describe(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
}

class HudLayoutTest : public testing_support::EngineTest {
protected:
    void LoadLevel(const ScreenSize& screen) {
        RegisterGameContentTypes();
        engine_.screenWidth = screen.width;
        engine_.screenHeight = screen.height;
        engine_.SetPreferences(std::make_unique<Preferences>(
            dir_.path() / (std::to_string(screen.width) + "x" + std::to_string(screen.height) + ".json")));
        auto project = content::LoadContentProject(std::string(testing_support::SourceDir()) + "/content");
        LayerNames::Assign(project.settings.layerNames);
        engine_.SetBuildList(content::MakeBuildList(project));
        engine_.LoadSceneNow(*content::FindScene(project, "Level1"));
        Frames(2);
        hud_ = GameObject::Find("HUD");
        ASSERT_TRUE(hud_);
    }

    // Switches on what comes and goes in play (the praise banner, the win lines, the end
    // screens), so each is placed as it will be.
    void ShowEverything() {
        for (const char* name : {"PerfectScreen", "VictoryScreen", "DefeatScreen", "Widgets/TapPowerBar"})
            hud_->transform().Find(name)->gameObject().SetActive(true);
        for (const char* name : {"Widgets/TwerkWinLine", "Widgets/TapWinLine"})
            hud_->transform().Find(name)->gameObject().GetComponent<Text>()->SetEnabled(true);
        Frames(1);
    }

    // The graphics of the HUD's own screens, not the limb markers, which follow the dancer
    // and may leave the screen with it.
    std::vector<Graphic*> HudGraphics() const {
        std::vector<Graphic*> out;
        for (Graphic* g : hud_->GetComponent<Canvas>()->GraphicsInDrawOrder()) {
            bool marker = false;
            for (Transform* t = &g->transform(); t; t = t->parent())
                marker |= t->gameObject().name == "SpriteOrbs" || t->gameObject().name == "GameScreen";
            if (!marker) out.push_back(g);
        }
        return out;
    }

    testing_support::TempDir dir_;
    Ref<GameObject> hud_;
};

TEST_F(HudLayoutTest, ButtonsAndTextBoxesLieInsideEveryScreenAndTheButtonsApart) {
    for (const ScreenSize& screen : kScreens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        LoadLevel(screen);
        ShowEverything();
        int texts = 0;
        std::vector<std::pair<std::string, Rect>> buttons;
        for (Graphic* g : HudGraphics()) {
            const Rect r = g->rectTransform()->screenRect();
            const std::string& name = g->gameObject().name;
            if (dynamic_cast<Text*>(g)) {
                ++texts;
                EXPECT_TRUE(Inside(r, screen)) << name << " " << Describe(r);
                // The win lines pulse to 1.5 about their centre.
                if (name == "TwerkWinLine" || name == "TapWinLine") {
                    const Rect peak(r.x - 0.25f * r.width, r.y - 0.25f * r.height, 1.5f * r.width,
                                    1.5f * r.height);
                    EXPECT_TRUE(Inside(peak, screen)) << name << " at its peak " << Describe(peak);
                }
            }
            if (g->gameObject().GetComponent<Button>() &&
                g->gameObject().parentObject()->name != "VictoryScreen" &&
                g->gameObject().parentObject()->name != "DefeatScreen") {
                EXPECT_TRUE(Inside(r, screen)) << name << " " << Describe(r);
                buttons.emplace_back(name, r);
            }
        }
        EXPECT_GE(texts, 14) << "every HUD text was looked at";
        ASSERT_EQ(buttons.size(), 3u) << "R, HOME and SOUND";
        for (std::size_t i = 0; i < buttons.size(); ++i)
            for (std::size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(Overlap(buttons[i].second, buttons[j].second))
                    << buttons[i].first << " and " << buttons[j].first;
    }
}

TEST_F(HudLayoutTest, TheDebugPanelLeavesEveryButtonFree) {
    for (const ScreenSize& screen : kScreens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        LoadLevel(screen);
        auto& overlay = DebugOverlay::Install(engine_);
        overlay.SetVisible(true);
        Frames(1);
        const Rect panel = overlay.PanelRect();
        EXPECT_TRUE(Inside(panel, screen)) << Describe(panel);
        int buttons = 0;
        for (Graphic* g : HudGraphics()) {
            if (!g->gameObject().GetComponent<Button>()) continue;
            ++buttons;
            const Rect r = g->rectTransform()->screenRect();
            EXPECT_FALSE(Overlap(panel, r))
                << g->gameObject().name << " " << Describe(r) << " under the panel " << Describe(panel);
        }
        EXPECT_EQ(buttons, 3);
        overlay.SetVisible(false);
    }
}

}  // namespace
