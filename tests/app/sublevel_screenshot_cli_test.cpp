// What a player sees of a sublevel, offscreen at 540×960: the shadow dancer darkens the
// stage where it stands, its target area's marker shows in its limb's colour, and a praise
// comes with falling confetti. Each picture is compared with one of the same moment from a
// copy of the content without that piece, so the test does not depend on the lighting.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/content_copy.h"
#include "support/content_edit.h"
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
using testing_support::TempDir;
using testing_support::WriteText;

namespace {

int Sum(const std::array<int, 3>& c) {
    return c[0] + c[1] + c[2];
}

// A copy of the game's content with level 1 changed by `edit`.
std::string ContentWith(const TempDir& dir, const std::function<void(nlohmann::json&)>& edit) {
    return testing_support::ContentCopyWith(dir.path() / "content", "scenes/level1.json", edit);
}

using testing_support::ComponentFields;
using testing_support::PartOverrides;

// The first sublevel camera's projection, as content places it.
std::array<int, 2> ToScreen(const nlohmann::json& level, const nlohmann::json& worldPosition) {
    const nlohmann::json& cam = *FindObject(level["objects"], "CM vcam SubLevel1");
    const float pitch = cam["transform"]["rotation"][0].get<float>() * static_cast<float>(M_PI) / 180.f;
    const float yaw = cam["transform"]["rotation"][1].get<float>() * static_cast<float>(M_PI) / 180.f;
    const float halfFov = 55.f * 0.5f * static_cast<float>(M_PI) / 180.f;
    float rel[3];
    for (std::size_t i = 0; i < 3; ++i)
        rel[i] = worldPosition[i].get<float>() - cam["transform"]["position"][i].get<float>();
    const float forward[3] = {std::sin(yaw) * std::cos(pitch), -std::sin(pitch),
                              std::cos(yaw) * std::cos(pitch)};
    const float right[3] = {std::cos(yaw), 0, -std::sin(yaw)};
    const float up[3] = {std::sin(yaw) * std::sin(pitch), std::cos(pitch), std::cos(yaw) * std::sin(pitch)};
    auto dot = [&](const float* a) { return a[0] * rel[0] + a[1] * rel[1] + a[2] * rel[2]; };
    const float depth = dot(forward), aspect = 540.f / 960.f;
    const float x = dot(right) / (depth * std::tan(halfFov) * aspect),
                y = dot(up) / (depth * std::tan(halfFov));
    return {static_cast<int>((x + 1) * 270), static_cast<int>((y + 1) * 480)};
}

// Each test draws on desktop OpenGL and on OpenGL ES (true).
class SublevelScreenshot : public testing::TestWithParam<bool> {};

const std::string kShot = "--headless --scene Level1 --screen 540x960 ";

struct RenderedPair {
    Picture with, plain;
    std::string withOutput;
};

// The frame at `at` from the shipped content (dumped to `dump`) and from the copy of it that
// `edit` changes, so a test can tell what the changed piece puts on the screen.
void RenderWithAndWithout(bool gles, const TempDir& dir, const std::string& at, const std::string& dump,
                          const std::function<void(nlohmann::json&)>& edit, RenderedPair& out) {
    const std::string shot = kShot + (gles ? "--gles " : "");
    auto r = RunOrbdance(shot + "--screenshot " + (dir / "with.png") + " --dump " + dump + at);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string changed = ContentWith(dir, edit);
    auto without = RunOrbdance(shot + "--content " + changed + " --screenshot " + (dir / "without.png") + at);
    ASSERT_EQ(without.exitCode, 0) << without.output;
    out.with = LoadPicture(dir / "with.png");
    out.plain = LoadPicture(dir / "without.png");
    ASSERT_EQ(out.with.width, 540);
    ASSERT_EQ(out.plain.width, 540);
    out.withOutput = r.output;
}

TEST_P(SublevelScreenshot, TheDriftingSublevelShowsItsShadowDancerAndItsTargetMarker) {
    TempDir dir;
    const std::string at = " --at 6 --data-dir " + (dir / "data");
    RenderedPair shots;
    ASSERT_NO_FATAL_FAILURE(RenderWithAndWithout(
        GetParam(), dir, at, dir / "d.json",
        [](nlohmann::json& level) {
            ComponentFields(*FindObject(level["objects"], "SubLevel1"), "SubLevelView")["isShadowVisible"] =
                false;
        },
        shots));
    const Picture &with = shots.with, &plain = shots.plain;

    const auto dump = ReadJson(dir / "d.json");
    const nlohmann::json level =
        ReadJson(std::string(testing_support::SourceDir()) + "/content/scenes/level1.json");
    // The shadow's belly is clearly darker than the stage behind it, and so is a good
    // patch around it: a silhouette, not a speck.
    const auto belly = ToScreen(level, (*FindObject((*FindObject(dump["objects"], "SubLevel1"))["children"],
                                                    "BellyVisual"))["position"]);
    EXPECT_LT(Sum(with.At(belly[0], belly[1])) + 45, Sum(plain.At(belly[0], belly[1])));
    int darker = 0;
    for (int dy = -30; dy <= 30; dy += 3)
        for (int dx = -30; dx <= 30; dx += 3)
            darker +=
                Sum(with.At(belly[0] + dx, belly[1] + dy)) + 30 < Sum(plain.At(belly[0] + dx, belly[1] + dy));
    EXPECT_GT(darker, 200);

    // The target marker, drawn at three quarters over the stage, in the right hand's colour:
    // its body see-through, its rim opaque.
    const auto* marker = FindObject(dump["objects"], "TargetMarker(Clone)");
    ASSERT_TRUE(marker && (*marker)["active"].get<bool>());
    const auto onScreen = testing_support::MarkerFromDump(*marker, 64, 540);
    const std::array<int, 3> blue{0x4F, 0xC3, 0xFF};
    const auto body = testing_support::BodyPoint(onScreen);
    const auto px = with.At(body[0], body[1]);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_GE(px[i], blue[i] * 3 / 4 - 2) << i;
        EXPECT_LE(px[i], blue[i] * 3 / 4 + 255 / 4 + 2) << i;
    }
    const auto rim = testing_support::RimPoint(onScreen);
    EXPECT_LE(ChannelDistance(with.At(rim[0], rim[1]), blue), 12);
}

TEST_P(SublevelScreenshot, APraiseIsReadableOnItsBannerAndTheConfettiFallsAroundIt) {
    TempDir dir;
    const std::string data = " --data-dir " + (dir / "data");
    // Drag the first sublevel's only needed marker up, so it slides in and is praised.
    auto look = RunOrbdance(kShot + "--seconds 1.6 --dump " + (dir / "d.json") + data);
    ASSERT_EQ(look.exitCode, 0) << look.output;
    const auto rest = ReadJson(dir / "d.json");
    const auto* marker = FindObject(rest["objects"], "RightHandOrbSprite");
    ASSERT_TRUE(marker);
    const float x = (*marker)["position"][0], y = (*marker)["position"][1];
    std::string script = "{\"at\": 1.7, \"down\": [" + std::to_string(x) + ", " + std::to_string(y) + "]}\n";
    for (int i = 1; i <= 4; ++i)
        script += "{\"at\": " + std::to_string(1.7 + 0.1 * i) + ", \"move\": [" + std::to_string(x - 10 * i) +
                  ", " + std::to_string(y + 40 * i) + "]}\n";
    script += "{\"at\": 2.2, \"up\": [" + std::to_string(x - 40) + ", " + std::to_string(y + 160) + "]}\n";
    WriteText(dir / "drag.jsonl", script);
    const std::string at = " --input-script " + (dir / "drag.jsonl") + " --at 6.2" + data;
    RenderedPair shots;
    ASSERT_NO_FATAL_FAILURE(RenderWithAndWithout(
        GetParam(), dir, at, dir / "p.json",
        [](nlohmann::json& level) {
            PartOverrides(level, "parts/level_finale.json")
                .push_back({{"path", "Confetti"},
                            {"component", "ParticleEffectSwitch"},
                            {"fields", {{"globalEffectName", "NotReceivingEffectMessages"}}}});
        },
        shots));
    ASSERT_NE(shots.withOutput.find("Sublevel 1 of 3 completed (praise)"), std::string::npos)
        << shots.withOutput;
    const Picture &with = shots.with, &plain = shots.plain;

    // The praise: a row of yellow letters across the banner's middle.
    const auto praised = ReadJson(dir / "p.json");
    const auto* banner = FindObject(praised["objects"], "PraiseText");
    ASSERT_TRUE(banner);
    const int by = static_cast<int>((*banner)["position"][1].get<float>());
    int yellow = 0;
    for (int px = 20; px < 520; ++px) yellow += ChannelDistance(with.At(px, by), {0xFF, 0xD2, 0x3F}) < 25;
    EXPECT_GT(yellow, 60);

    // Confetti: many pieces in many colours where the picture without it has none.
    int pieces = 0;
    std::set<int> colours;
    for (int py = 0; py < 960; py += 2)
        for (int px = 0; px < 540; px += 2) {
            const auto a = with.At(px, py);
            if (ChannelDistance(a, plain.At(px, py)) > 40) {
                ++pieces;
                colours.insert((a[0] / 64) << 4 | (a[1] / 64) << 2 | (a[2] / 64));
            }
        }
    EXPECT_GT(pieces, 1500);
    EXPECT_GE(colours.size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Contexts, SublevelScreenshot, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& context) {
                             return context.param ? "Gles" : "Gl";
                         });

}  // namespace

namespace {

struct StretchColours {
    std::vector<std::array<int, 3>> markers, targets;
    std::vector<std::string>
        mismatches;  // a marker without a target of its colour, or a target without a marker
    int gaze = 0;
};

// Level 1's third stretch, left to drift until its markers are up (from `content`, or the
// shipped content when empty), read from the opaque rims in the picture: which marker has no
// target of its colour and which target, the look-at goal's white eye aside, no marker.
void ReadThirdStretch(const TempDir& dir, const std::string& content, StretchColours& out) {
    const std::string from = content.empty() ? "" : "--content " + content + " --allow-broken-content ";
    auto r = RunOrbdance(kShot + from + "--seed 3 --screenshot " + (dir / "s.png") + " --dump " +
                         (dir / "d.json") + " --at 34 --data-dir " + (dir / "data"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_NE(r.output.find("Sublevel 2 of 3 completed"), std::string::npos) << r.output;
    const Picture shot = LoadPicture(dir / "s.png");
    const auto dump = ReadJson(dir / "d.json");

    auto rimColour = [&](const nlohmann::json& object, float size) {
        const auto at = testing_support::RimPoint(testing_support::MarkerFromDump(object, size, 540));
        return shot.At(at[0], at[1]);
    };
    const nlohmann::json& spriteOrbs = (*FindObject(dump["objects"], "SpriteOrbs"))["children"];
    for (const auto& orb : spriteOrbs)
        if (orb["active"].get<bool>() && orb["scale"][0].get<float>() > 0.5f)
            out.markers.push_back(rimColour(orb, 60));
    const nlohmann::json& screen = (*FindObject(dump["objects"], "GameScreen"))["children"];
    for (const auto& marker : screen)
        if (marker["name"] == "TargetMarker(Clone)" && marker["active"].get<bool>() &&
            marker["scale"][0].get<float>() > 0.1f)
            out.targets.push_back(rimColour(marker, 64));

    auto near = [](const std::array<int, 3>& a, const std::vector<std::array<int, 3>>& in) {
        for (const auto& b : in)
            if (ChannelDistance(a, b) <= 16) return true;
        return false;
    };
    auto rgb = [](const std::array<int, 3>& c) {
        return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
    };
    for (const auto& m : out.markers)
        if (!near(m, out.targets)) out.mismatches.push_back("a marker of " + rgb(m) + " has no target");
    for (const auto& t : out.targets) {
        if (ChannelDistance(t, {255, 255, 255}) <= 16) {
            ++out.gaze;
            continue;
        }
        if (!near(t, out.markers)) out.mismatches.push_back("a target of " + rgb(t) + " has no marker");
    }
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    return all;
}

// Every marker on screen has a target of its colour and every target but the eye its marker.
TEST(SublevelScreenshotColours, TheThirdStretchShowsATargetOfEachMarkersColourAndNoOther) {
    TempDir dir;
    StretchColours seen;
    ASSERT_NO_FATAL_FAILURE(ReadThirdStretch(dir, "", seen));
    ASSERT_EQ(seen.markers.size(), 3u) << "both hands and the hips";
    ASSERT_EQ(seen.targets.size(), 4u) << "one per limb and the look-at goal";
    EXPECT_TRUE(seen.mismatches.empty()) << Joined(seen.mismatches);
    EXPECT_EQ(seen.gaze, 1);
}

// The game refuses such content at start, so the picture's check is shown to catch a wrong
// target on its own: a copy of level 1 whose third stretch gives a limb's target another
// limb's marker, run anyway.
TEST(SublevelScreenshotColours, ATargetInAnotherLimbsColourIsSeenInThePicture) {
    struct Case {
        const char* name;
        const char* area;                   // the third stretch's target area changed
        const char* template_;              // the marker it shows instead
        std::vector<std::string> expected;  // the picture's mismatches, in marker-then-target order
    };
    const Case cases[] = {
        {"the left hand's target shows the right foot's marker",
         "TargetArea2",
         "limb_marker_rightfoot.json",
         {"a marker of 255,20,147 has no target", "a target of 142,68,255 has no marker"}},
        {"the hips' target shows the left hand's marker",
         "TargetArea3",
         "limb_marker_lefthand.json",
         {"a marker of 255,208,160 has no target"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string content = ContentWith(dir, [&](nlohmann::json& level) {
            nlohmann::json& area =
                *FindObject((*FindObject(level["objects"], "SubLevel3"))["children"], c.area);
            ComponentFields(area, "TargetArea")["spriteOrbTemplate"]["prefab"] =
                std::string("prefabs/") + c.template_;
        });
        StretchColours seen;
        ASSERT_NO_FATAL_FAILURE(ReadThirdStretch(dir, content, seen));
        ASSERT_EQ(seen.targets.size(), 4u);
        EXPECT_EQ(seen.mismatches, c.expected);
    }
}

}  // namespace
