// What a player sees of the finale, offscreen at 540×960 from the shipped level-1 session:
// the tap hint and the power bar filling while tapping, the explosion at the victory, and
// the victory screen with its button. Pieces are compared with a copy of the content without
// them where the stage behind would look alike.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "support/content_copy.h"
#include "support/content_edit.h"
#include "support/run_binary.h"
#include "support/screen_picture.h"
#include "support/test_paths.h"

using testing_support::ChannelDistance;
using testing_support::LoadPicture;
using testing_support::Picture;
using testing_support::RunOrbdance;
using testing_support::TempDir;

namespace {

std::string FinaleShot(const TempDir& dir, const std::string& content, const std::string& file,
                       const std::string& at, bool gles) {
    return std::string(gles ? "--gles " : "") + "--headless --seed 7 --screen 540x960 --data-dir " +
           (dir / ("data-" + file)) + " --input-script " + std::string(testing_support::SourceDir()) +
           "/content/input_scripts/level1_victory.jsonl" + (content.empty() ? "" : " --content " + content) +
           " --screenshot " + (dir / file) + " --at " + at;
}

// Each test draws on desktop OpenGL and on OpenGL ES (true).
class FinaleScreenshot : public testing::TestWithParam<bool> {
protected:
    Picture Shot(const TempDir& dir, const std::string& file, const std::string& at,
                 const std::string& content = "") const {
        auto r = RunOrbdance(FinaleShot(dir, content, file, at, GetParam()));
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return LoadPicture(dir / file);
    }
};

// A copy of the content with `file` (a scene or prefab) changed by `edit`.
std::string ContentWithout(const TempDir& dir, const std::string& file,
                           const std::function<void(nlohmann::json&)>& edit) {
    return testing_support::ContentCopyWith(dir.path() / "content", file, edit);
}

// Pixels of a box whose colour differs by more than `by` in some channel.
int Changed(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1, int by = 60) {
    int n = 0;
    for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2) n += ChannelDistance(a.At(x, y), b.At(x, y)) > by;
    return n;
}

bool Near(const std::array<int, 3>& px, const std::array<int, 3>& colour, int by = 40) {
    return ChannelDistance(px, colour) <= by;
}

// A copy of the content without the tap hint and without the dance's widgets: the level
// label, the progress dots and the drag hint.
std::string ContentWithoutHints(const TempDir& dir) {
    return ContentWithout(dir, "prefabs/hud.json", [](nlohmann::json& hud) {
        for (auto& widget : hud["root"]["children"][3]["children"])
            for (const char* name : {"LevelLabel", "ProgressDots", "DragHint", "TapTapTap"})
                if (widget.value("name", "") == name) widget["active"] = false;
    });
}

// The drag hint's band, 700 canvas units below the middle.
int DragHintBand(const Picture& a, const Picture& b) {
    return Changed(a, b, 60, 105, 480, 155);
}

// The level label and the progress dots, 680 and 600 canvas units above the middle. Only a
// change of more than the victory veil lets through (30 % of a difference) counts.
int LevelLabelBand(const Picture& a, const Picture& b) {
    return Changed(a, b, 150, 765, 390, 840, 100);
}

TEST_P(FinaleScreenshot, WhileTappingTheTapHintShowsInsteadOfTheDragHintAndThePowerBarIsPartlyFilled) {
    TempDir dir;
    const std::string plain = ContentWithoutHints(dir);
    EXPECT_GT(DragHintBand(Shot(dir, "dance.png", "6.0"), Shot(dir, "dance-plain.png", "6.0", plain)), 100);
    const Picture with = Shot(dir, "tapping.png", "23.0");
    const Picture without = Shot(dir, "no-hint.png", "23.0", plain);
    ASSERT_EQ(with.width, 540);
    ASSERT_EQ(without.width, 540);
    // The tap hint's band, 480 canvas units below the middle: letters over the stage.
    EXPECT_GT(Changed(with, without, 60, 215, 480, 265), 300);
    // Dragging is over: no drag hint; the level label and its dots stay.
    EXPECT_LT(DragHintBand(with, without), 5);
    EXPECT_GT(LevelLabelBand(with, without), 100);
    // The bar 420 units above the middle, 700 wide at its tapped scale: orange at its
    // start, still dark at its end after a few taps.
    const std::array<int, 3> orange{0xFF, 0x9F, 0x1C};
    EXPECT_TRUE(Near(with.At(110, 690), orange));
    EXPECT_FALSE(Near(with.At(425, 690), orange));
}

TEST_P(FinaleScreenshot, TheVictoryExplodesBehindTheDancer) {
    TempDir dir;
    const Picture with = Shot(dir, "boom.png", "25.6");
    const std::string plain = ContentWithout(dir, "scenes/level1.json", [](nlohmann::json& level) {
        testing_support::PartOverrides(level, "parts/level_finale.json")
            .push_back({{"path", "BigBoom"}, {"active", false}});
    });
    const Picture without = Shot(dir, "no-boom.png", "25.6", plain);
    ASSERT_EQ(with.width, 540);
    ASSERT_EQ(without.width, 540);
    // A good part of the middle of the screen is fire, smoke and sparks.
    EXPECT_GT(Changed(with, without, 70, 300, 470, 800), 5000);
}

TEST_P(FinaleScreenshot, TheVictoryScreenComesAfterTheSlowMotionWithItsNextLevelButton) {
    TempDir dir;
    const Picture before = Shot(dir, "slow.png", "32.5");
    const Picture after = Shot(dir, "victory.png", "34.5");
    ASSERT_EQ(after.width, 540);
    const std::array<int, 3> teal{0x3B, 0xCE, 0xAC};
    EXPECT_TRUE(Near(after.At(180, 500), teal));
    EXPECT_FALSE(Near(before.At(180, 500), teal));
    // The victory screen lies over every in-game widget, the level label and its dots too.
    EXPECT_EQ(LevelLabelBand(after, Shot(dir, "victory-plain.png", "34.5", ContentWithoutHints(dir))), 0);
}

INSTANTIATE_TEST_SUITE_P(Contexts, FinaleScreenshot, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& context) {
                             return context.param ? "Gles" : "Gl";
                         });

}  // namespace
