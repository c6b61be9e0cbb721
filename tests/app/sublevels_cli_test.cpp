// The levels' chains of sublevels through the real binary: drift alone completes every
// sublevel of every level in order, in the time the levels guide gives, and dragging each
// sublevel's markers slides the stages up sooner.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/dump_objects.h"
#include "support/level_rotation.h"
#include "support/run_binary.h"
#include "support/test_paths.h"

using testing_support::FindObject;
using testing_support::ReadJson;
using testing_support::RunOrbdance;
using testing_support::TempDir;
using testing_support::WriteText;

namespace {

// Where each "Sublevel k of n completed" line sits in the output, or npos.
std::vector<std::size_t> Completions(const std::string& output, int n) {
    std::vector<std::size_t> at;
    for (int k = 1; k <= n; ++k)
        at.push_back(
            output.find("Sublevel " + std::to_string(k) + " of " + std::to_string(n) + " completed"));
    return at;
}

int Count(const std::string& output, const std::string& text) {
    int n = 0;
    for (auto at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++n;
    return n;
}

bool AllCompleted(const std::string& output) {
    return output.find("All sublevels completed") != std::string::npos;
}

struct Level {
    std::string scene;
    // Per sublevel, the markers of the orbs it needs.
    std::vector<std::vector<std::string>> needs;
    // Scaled seconds by which dragging has finished the chain and drift alone has not.
    float deadline;
};

const std::vector<Level>& Levels() {
    static const std::vector<Level> levels = {
        {"Level1",
         {{"RightHandOrbSprite"},
          {"LeftHandOrbSprite", "RightHandOrbSprite"},
          {"LeftHandOrbSprite", "RightHandOrbSprite", "SpineOrb (1)Sprite"}},
         26},
        {"Level2",
         {{"LeftHandOrbSprite", "LeftFootOrbSprite"},
          {"RightHandOrbSprite", "RightFootOrbSprite", "SpineOrb (1)Sprite"}},
         20},
        {"Level3",
         {{"RightFootOrbSprite"},
          {"LeftHandOrbSprite", "RightFootOrbSprite"},
          {"LeftFootOrbSprite", "RightFootOrbSprite"}},
         28},
        {"Level4",
         {{"LeftHandOrbSprite", "LeftFootOrbSprite"},
          {"RightHandOrbSprite", "RightFootOrbSprite", "SpineOrb (1)Sprite"},
          {"LeftHandOrbSprite", "RightHandOrbSprite", "LeftFootOrbSprite", "RightFootOrbSprite"}},
         30},
        {"Level5",
         {{"LeftHandOrbSprite", "RightHandOrbSprite"},
          {"LeftFootOrbSprite", "RightFootOrbSprite", "SpineOrb (1)Sprite"},
          {"LeftHandOrbSprite", "RightHandOrbSprite", "LeftFootOrbSprite", "RightFootOrbSprite"},
          {"LeftHandOrbSprite", "RightHandOrbSprite", "LeftFootOrbSprite", "RightFootOrbSprite",
           "SpineOrb (1)Sprite"}},
         36},
    };
    return levels;
}

// Left alone, every level of the rotation ends its chain, every stretch blamed, within the
// seconds of play docs/game/levels.md's timing table gives it (a level it leaves out fails).
TEST(SublevelsCommandLine, DriftAloneEndsEveryLevelsChainInOrderWithinItsDocumentedTime) {
    const auto content = std::filesystem::path(testing_support::SourceDir()) / "content";
    const auto documented = testing_support::DocumentedLeftAloneSeconds();
    const auto rotation = testing_support::RotationLevels(content);
    ASSERT_GE(rotation.size(), 5u);
    for (const std::string& scene : rotation) {
        SCOPED_TRACE(scene);
        ASSERT_EQ(documented.count(scene), 1u) << "docs/game/levels.md gives no left-alone time";
        const int stretches = testing_support::StretchCount(content, scene);
        ASSERT_GT(stretches, 0);
        TempDir dir;
        auto r =
            RunOrbdance("--headless --scene " + scene + " --seconds " + std::to_string(documented.at(scene)) +
                        " --data-dir " + (dir / "data") + " --report " + (dir / "r.json"));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(ReadJson(dir / "r.json")["errors"], 0) << r.output;
        const auto at = Completions(r.output, stretches);
        for (std::size_t k = 0; k < at.size(); ++k) {
            ASSERT_NE(at[k], std::string::npos) << "sublevel " << k + 1 << "\n" << r.output;
            if (k > 0) {
                EXPECT_LT(at[k - 1], at[k]);
            }
        }
        EXPECT_TRUE(AllCompleted(r.output)) << r.output;
        EXPECT_EQ(Count(r.output, "completed (blame)"), stretches) << "nothing was released";
    }
}

// Each sublevel's needed markers are found in a dump taken once they are up, then dragged
// upwards and let go one after the other; later dumps are taken with that script running.
// One case per level, so the levels' many short runs spread over the cores.
class SublevelsDragCommandLine : public testing::TestWithParam<std::size_t> {};

TEST_P(SublevelsDragCommandLine, DraggingEveryNeededMarkerFinishesTheChainLongBeforeDriftWould) {
    const Level& level = Levels()[GetParam()];
    SCOPED_TRACE(level.scene);
    TempDir dir;
    const std::string base = "--headless --scene " + level.scene + " --data-dir " + (dir / "data");
    const std::string scriptFile = dir / "drags.jsonl";
    std::string script;
    WriteText(scriptFile, script);
    float t = 0.5f;
    for (const auto& markers : level.needs) {
        // Look every half second until all of this sublevel's markers are up.
        nlohmann::json dump;
        bool up = false;
        for (; !up && t < level.deadline; t += 0.5f) {
            auto look = RunOrbdance(base + " --seconds " + std::to_string(t) + " --input-script " +
                                    scriptFile + " --dump " + (dir / "d.json"));
            ASSERT_EQ(look.exitCode, 0) << look.output;
            dump = ReadJson(dir / "d.json");
            up = true;
            for (const std::string& name : markers) {
                const auto* m = FindObject(dump["objects"], name);
                ASSERT_TRUE(m) << name;
                up = up && (*m)["scale"][0].get<float>() > 0.5f;
            }
        }
        ASSERT_TRUE(up) << "the markers of a sublevel never came up";
        // Let the markers finish their bounce, then drag each one upwards and let go.
        t += 0.3f;
        for (const std::string& name : markers) {
            const auto* m = FindObject(dump["objects"], name);
            const float x = (*m)["position"][0], y = (*m)["position"][1];
            script += "{\"at\": " + std::to_string(t) + ", \"down\": [" + std::to_string(x) + ", " +
                      std::to_string(y) + "]}\n";
            for (int i = 1; i <= 4; ++i)
                script += "{\"at\": " + std::to_string(t + 0.1f * static_cast<float>(i)) + ", \"move\": [" +
                          std::to_string(x) + ", " + std::to_string(y + 30.f * static_cast<float>(i)) +
                          "]}\n";
            script += "{\"at\": " + std::to_string(t + 0.5f) + ", \"up\": [" + std::to_string(x) + ", " +
                      std::to_string(y + 120.f) + "]}\n";
            t += 0.6f;
        }
        WriteText(scriptFile, script);
    }
    // A little past the deadline, so the finale has begun.
    auto played = RunOrbdance(base + " --seconds " + std::to_string(level.deadline + 4) + " --input-script " +
                              scriptFile + " --report " + (dir / "r.json"));
    ASSERT_EQ(played.exitCode, 0) << played.output;
    EXPECT_EQ(ReadJson(dir / "r.json")["errors"], 0) << played.output;
    EXPECT_TRUE(AllCompleted(played.output)) << script << played.output;
    EXPECT_EQ(Count(played.output, "completed (praise)"), static_cast<int>(level.needs.size()))
        << played.output;
    EXPECT_NE(played.output.find("Party camera live"), std::string::npos) << "no finale";

    auto drifting = RunOrbdance(base + " --seconds " + std::to_string(level.deadline));
    ASSERT_EQ(drifting.exitCode, 0) << drifting.output;
    EXPECT_FALSE(AllCompleted(drifting.output)) << "drift alone is meant to take longer";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, SublevelsDragCommandLine,
                         testing::Range<std::size_t>(0, Levels().size()),
                         [](const testing::TestParamInfo<std::size_t>& level) {
                             return Levels()[level.param].scene;
                         });

}  // namespace
