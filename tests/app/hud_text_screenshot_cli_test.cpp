// The HUD's big words on a tall phone (1080x2340, 19.5:9) and a tablet (1536x2048), drawn
// offscreen from a demo-player run of level 1: "TWERK MASTER!" at the peak of its pulse and
// the victory screen's title and button. Each word's pixels are found by comparing the shot
// with one of a content copy where that word is empty; they must lie inside the screen,
// clear of its edges (a word cut by the screen reaches them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/content_copy.h"
#include "support/run_binary.h"
#include "support/screen_picture.h"

using testing_support::ChannelDistance;
using testing_support::LoadPicture;
using testing_support::Picture;
using testing_support::ReadJson;
using testing_support::RunOrbdance;
using testing_support::TempDir;

namespace {

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool empty() const { return x1 < 0; }
};

// The box of every pixel that differs by more than `by` in some channel.
Box ChangedBox(const Picture& a, const Picture& b, int by = 60) {
    Box box;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (ChannelDistance(a.At(static_cast<float>(x), static_cast<float>(y)),
                                b.At(static_cast<float>(x), static_cast<float>(y))) > by) {
                box.x0 = std::min(box.x0, x);
                box.x1 = std::max(box.x1, x);
                box.y0 = std::min(box.y0, y);
                box.y1 = std::max(box.y1, y);
            }
    return box;
}

// A copy of the content whose HUD texts of these names (under "HUD") are empty.
std::string ContentWithEmpty(const TempDir& dir, const std::vector<std::string>& names) {
    return testing_support::ContentCopyWith(
        dir.path() / "content", "prefabs/hud.json", [&](nlohmann::json& hud) {
            int emptied = 0;
            std::function<void(nlohmann::json&, const std::string&)> walk = [&](nlohmann::json& o,
                                                                                const std::string& path) {
                const std::string here =
                    path.empty() ? o.value("name", "") : path + "/" + o.value("name", "");
                for (const std::string& name : names)
                    if (here == name)
                        for (auto& c : o["components"])
                            if (c["type"] == "Text") {
                                c["fields"]["text"] = "";
                                ++emptied;
                            }
                if (o.contains("children"))
                    for (auto& child : o["children"]) walk(child, here);
            };
            walk(hud["root"], "");
            EXPECT_EQ(emptied, static_cast<int>(names.size()));
        });
}

struct Moment {
    const char* what;
    const char* at;  // unscaled seconds of the demo player's level 1 (seed 4)
    std::vector<std::string> texts;
};

class HudTextScreenshot : public testing::TestWithParam<bool> {
protected:
    Picture Shot(const TempDir& dir, const std::string& screen, const std::string& at,
                 const std::string& file, const std::string& content = "") const {
        auto r = RunOrbdance(std::string(GetParam() ? "--gles " : "") +
                             "--headless --mute --seed 4 --autoplay --scene Level1 --screen " + screen +
                             " --data-dir " + (dir / ("data-" + file)) + " --report " +
                             (dir / (file + ".json")) + (content.empty() ? "" : " --content " + content) +
                             " --screenshot " + (dir / file) + " --at " + at);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(ReadJson(dir / (file + ".json"))["errors"], 0) << r.output;
        return LoadPicture(dir / file);
    }
};

TEST_P(HudTextScreenshot, TheFinaleAndVictoryWordsStayInsideTallPhoneAndTabletScreens) {
    const Moment moments[] = {
        {"twerk master at its largest", "22.05", {"HUD/Widgets/TwerkWinLine"}},
        {"the victory screen", "37.9", {"HUD/VictoryScreen/Title", "HUD/VictoryScreen/NextButton/Label"}},
    };
    for (const char* screen : {"1080x2340", "1536x2048"}) {
        for (const Moment& m : moments) {
            SCOPED_TRACE(std::string(screen) + ", " + m.what);
            TempDir dir;
            const Picture shipped = Shot(dir, screen, m.at, "shipped.png");
            const Picture without = Shot(dir, screen, m.at, "without.png", ContentWithEmpty(dir, m.texts));
            ASSERT_GT(shipped.width, 0);
            ASSERT_EQ(shipped.width, without.width);
            const Box words = ChangedBox(shipped, without);
            ASSERT_FALSE(words.empty()) << "the words are drawn";
            // Clear of the edges by a margin of 1 % of the width: a word the screen cuts
            // runs into them.
            const int margin = shipped.width / 100;
            EXPECT_GE(words.x0, margin) << words.x0 << ".." << words.x1;
            EXPECT_LE(words.x1, shipped.width - 1 - margin) << words.x0 << ".." << words.x1;
            EXPECT_GE(words.y0, margin);
            EXPECT_LE(words.y1, shipped.height - 1 - margin);
            // A word, not a stray pixel: wider than a tenth of the screen.
            EXPECT_GT(words.x1 - words.x0, shipped.width / 10);
            if (const char* keep = std::getenv("ORBDANCE_SCREENSHOT_DIR")) {
                std::filesystem::copy_file(dir / "shipped.png",
                                           std::string(keep) + "/hud_" + screen + "_" + m.at + ".png",
                                           std::filesystem::copy_options::overwrite_existing);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Contexts, HudTextScreenshot, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& context) {
                             return context.param ? "Gles" : "Gl";
                         });

}  // namespace
