// Screenshots through the real binary: offscreen with --headless (no display needed) and
// in a window under Xvfb, on desktop OpenGL and on OpenGL ES (--gles). All use Mesa's
// software OpenGL; a machine without it fails here with the driver's reason rather than
// skipping.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <string>

#include "support/dump_objects.h"
#include "support/limb_marker_points.h"
#include "support/run_binary.h"
#include "support/screen_picture.h"
#include "support/test_paths.h"

using testing_support::ChannelDistance;
using testing_support::FindObject;
using testing_support::LoadPicture;
using testing_support::Picture;
using testing_support::ReadJson;
using testing_support::RunOrbdance;
using testing_support::RunOrbdanceWith;
using testing_support::TempDir;
using testing_support::WriteText;

namespace {

// "#RRGGBB[AA]" to 0..255 channels and alpha 0..1.
std::array<int, 3> Hex(const std::string& s, float* alpha = nullptr) {
    auto byte = [&](std::size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16); };
    if (alpha) *alpha = s.size() >= 9 ? static_cast<float>(byte(7)) / 255.f : 1.f;
    return {byte(1), byte(3), byte(5)};
}

// The colour content gives an object's Image.
std::string ImageColour(const std::string& contentFile, const std::string& object) {
    std::ifstream in(std::string(testing_support::SourceDir()) + "/content/" + contentFile);
    const nlohmann::json scene = nlohmann::json::parse(in);
    const nlohmann::json& roots =
        scene.contains("objects") ? scene["objects"] : nlohmann::json::array({scene["root"]});
    const nlohmann::json* o = FindObject(roots, object);
    if (!o) return "";
    for (auto& c : (*o)["components"])
        if (c["type"] == "Image") return c["fields"]["color"];
    return "";
}

std::array<float, 2> Position(const nlohmann::json& dump, const std::string& name) {
    const nlohmann::json* o = FindObject(dump["objects"], name);
    if (!o) return {-1, -1};
    return {(*o)["position"][0].get<float>(), (*o)["position"][1].get<float>()};
}

// Each test draws on desktop OpenGL and on OpenGL ES (true).
class Screenshot : public testing::TestWithParam<bool> {
protected:
    std::string Context() const { return GetParam() ? " --gles " : " "; }
};

TEST_P(Screenshot, LevelOneHudOffscreenShowsItsButtonsAndTextsOverTheBackground) {
    TempDir dir;
    auto r = RunOrbdance("--headless --scene Level1 --screen 540x960" + Context() + "--screenshot " +
                         (dir / "hud.png") + " --at 1 --data-dir " + (dir / "data") + " --dump " +
                         (dir / "d.json") + " --report " + (dir / "r.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(ReadJson(dir / "r.json")["frames"], 60);
    EXPECT_EQ(ReadJson(dir / "r.json")["errors"], 0) << r.output;
    const Picture hud = LoadPicture(dir / "hud.png");
    ASSERT_EQ(hud.width, 540);
    ASSERT_EQ(hud.height, 960);
    EXPECT_GT(hud.Colours(), 50u);

    // The restart button is a white circle at 80 % over the stage: its pixels beside the label
    // blend the button's white with what lies just outside its rim.
    const auto dump = ReadJson(dir / "d.json");
    const auto button = Position(dump, "RestartLevelButton");
    const auto background = hud.At(button[0] + 45, button[1]);
    float alpha = 0;
    const auto white = Hex(ImageColour("prefabs/hud.json", "RestartLevelButton"), &alpha);
    std::array<int, 3> expected{};
    for (std::size_t i = 0; i < 3; ++i)
        expected[i] = static_cast<int>(std::lround(white[i] * alpha + background[i] * (1 - alpha)));
    EXPECT_LE(ChannelDistance(hud.At(button[0] + 18, button[1]), expected), 6);
    // The title's white letters are there.
    const auto title = Position(dump, "Title");
    int lit = 0;
    for (int dx = -80; dx <= 80; ++dx)
        lit += ChannelDistance(hud.At(title[0] + static_cast<float>(dx), title[1]), {255, 255, 255}) < 20;
    EXPECT_GT(lit, 20);
}

TEST_P(Screenshot, PlaygroundAfterAScriptedDragShowsTheHeldMarkerInItsColourOverTheDancer) {
    TempDir dir;
    const std::string base =
        "--headless --scene playground --screen 540x960" + Context() + "--data-dir " + (dir / "data");
    auto still = RunOrbdance(base + " --frames 2 --dump " + (dir / "rest.json"));
    ASSERT_EQ(still.exitCode, 0) << still.output;
    const auto rest = Position(ReadJson(dir / "rest.json"), "LeftHandOrbSprite");
    ASSERT_GE(rest[0], 0) << "the playground has no LeftHandOrbSprite";

    std::string script =
        "{\"at\": 0.5, \"down\": [" + std::to_string(rest[0]) + ", " + std::to_string(rest[1]) + "]}\n";
    for (int i = 1; i <= 6; ++i)
        script += "{\"at\": " + std::to_string(0.5 + 0.1 * i) + ", \"move\": [" +
                  std::to_string(rest[0] - 12 * i) + ", " + std::to_string(rest[1] + 45 * i) + "]}\n";
    WriteText(dir / "drag.jsonl", script);
    // Still held at 1.2 s: the marker is fully opaque and follows the finger.
    auto r = RunOrbdance(base + " --input-script " + (dir / "drag.jsonl") + " --screenshot " +
                         (dir / "drag.png") + " --at 1.2 --dump " + (dir / "drag.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Picture frame = LoadPicture(dir / "drag.png");
    ASSERT_EQ(frame.width, 540);
    EXPECT_GT(frame.Colours(), 500u);

    const auto dump = ReadJson(dir / "drag.json");
    const auto held = Position(dump, "LeftHandOrbSprite");
    EXPECT_NEAR(held[1], rest[1] + 270, 1.0) << "the marker follows the drag";
    // Sprite orbs are 60 canvas units across; their colour is their limb's marker prefab's.
    auto marker = [&](const char* name) {
        return testing_support::MarkerFromDump(*FindObject(dump["objects"], name), 60, 540);
    };
    const auto colour = Hex(ImageColour("prefabs/limb_marker_lefthand.json", "TargetMarker"));
    for (const auto& at : {testing_support::BodyPoint(marker("LeftHandOrbSprite")),
                           testing_support::RimPoint(marker("LeftHandOrbSprite"))})
        EXPECT_LE(ChannelDistance(frame.At(at[0], at[1]), colour), 2) << at[0] << "," << at[1];
    // The markers left alone stay translucent: their colour mixed with what is behind, inside
    // a rim of their own opaque colour.
    float alpha = 0;
    const auto other = Hex(ImageColour("prefabs/limb_marker_righthand.json", "TargetMarker"), &alpha);
    ASSERT_LT(alpha, 0.9f);
    const auto body = testing_support::BodyPoint(marker("RightHandOrbSprite"));
    const auto px = frame.At(body[0], body[1]);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_GE(px[i], other[i] * alpha - 2) << i;
        EXPECT_LE(px[i], other[i] * alpha + 255 * (1 - alpha) + 2) << i;
    }
    EXPECT_GT(ChannelDistance(px, other), 10) << "the body is see-through";
    const auto rim = testing_support::RimPoint(marker("RightHandOrbSprite"));
    EXPECT_LE(ChannelDistance(frame.At(rim[0], rim[1]), other), 6);
}

TEST_P(Screenshot, AWindowUnderXvfbGivesTheSamePictureAsTheOffscreenRun) {
    TempDir dir;
    // One seed for both runs: the level's crowd dances along random paths.
    const std::string args =
        "--scene Level1 --seed 5" + Context() + "--screenshot PNG --at 0.5 --data-dir " + (dir / "data");
    auto headless = RunOrbdance("--headless --screen 540x960 " +
                                std::string(args).replace(args.find("PNG"), 3, dir / "offscreen.png"));
    ASSERT_EQ(headless.exitCode, 0) << headless.output;
    auto windowed = RunOrbdanceWith("xvfb-run -a -s '-screen 0 1280x1024x24'",
                                    std::string(args).replace(args.find("PNG"), 3, dir / "window.png"));
    ASSERT_EQ(windowed.exitCode, 0) << "xvfb-run (package xvfb) is needed for this test\n" << windowed.output;
    EXPECT_NE(windowed.output.find("x11 driver"), std::string::npos) << windowed.output;
    const Picture a = LoadPicture(dir / "offscreen.png"), b = LoadPicture(dir / "window.png");
    ASSERT_EQ(b.width, 540);
    ASSERT_EQ(b.height, 960);
    EXPECT_EQ(a.rgba, b.rgba);
}

INSTANTIATE_TEST_SUITE_P(Contexts, Screenshot, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& context) {
                             return context.param ? "Gles" : "Gl";
                         });

// Both contexts run the same shaders (under their own version line) on the same rasteriser,
// so the pictures may differ only where the compiled code rounds differently: a channel by
// one or two steps on a few pixels, never a shape moved or a colour changed.
TEST(ScreenshotContexts, OpenGlEsDrawsTheLevelAndTheFinaleAsDesktopOpenGlDoes) {
    TempDir dir;
    struct Frame {
        std::string name, args;
    } frames[] = {
        {"level", "--scene Level1 --seed 5 --at 0.5"},
        {"explosion", "--seed 7 --input-script " + std::string(testing_support::SourceDir()) +
                          "/content/input_scripts/level1_victory.jsonl --at 25.6"},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        Picture pictures[2];
        for (int gles = 0; gles < 2; ++gles) {
            const std::string name = f.name + (gles ? "-gles" : "-gl");
            auto r = RunOrbdance("--headless --screen 540x960 " + f.args + (gles ? " --gles" : "") +
                                 " --screenshot " + (dir / (name + ".png")) + " --data-dir " + (dir / name));
            ASSERT_EQ(r.exitCode, 0) << r.output;
            pictures[gles] = LoadPicture(dir / (name + ".png"));
            ASSERT_EQ(pictures[gles].width, 540);
        }
        const Picture &gl = pictures[0], &es = pictures[1];
        ASSERT_EQ(gl.rgba.size(), es.rgba.size());
        int largest = 0;
        std::size_t off = 0;
        for (std::size_t i = 0; i < gl.rgba.size(); i += 4) {
            int d = 0;
            for (std::size_t c = 0; c < 3; ++c)
                d = std::max(d, std::abs(int(gl.rgba[i + c]) - int(es.rgba[i + c])));
            largest = std::max(largest, d);
            off += d > 2;
        }
        const std::size_t pixels = gl.rgba.size() / 4;
        EXPECT_LE(off, pixels / 1000)
            << "pixels more than 2 steps apart; the largest difference is " << largest;
    }
}

}  // namespace
