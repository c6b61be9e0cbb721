// The levels' chains of sublevels through the real binary: drift alone completes every
// sublevel of every level in order, in the time the levels guide gives, and dragging each
// sublevel's markers slides the stages up sooner.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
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
    int sublevels;
    // Per sublevel, the markers of the orbs it needs.
    std::vector<std::vector<std::string>> needs;
    // Seconds of play (`--seconds`) by which dragging has finished the chain and drift alone
    // has not.
    float deadline;
};

std::filesystem::path ShippedContent() {
    return std::filesystem::path(testing_support::SourceDir()) / "content";
}

// A level as built: its chain and each stretch's needed markers, from the expanded scene, so
// a level added to the rotation is played here without a copy of its content.
Level LoadLevel(const std::string& scene) {
    // The documented timing: dragging finishes by then, drift alone reaches the finale later.
    static const std::map<std::string, float> deadlines = {
        {"Level1", 26}, {"Level2", 20}, {"Level3", 28}, {"Level4", 30}, {"Level5", 36},
        {"Level6", 28}, {"Level7", 38}, {"Level8", 46}, {"Level9", 38}, {"Level10", 54},
    };
    Level level{scene, 0, {}, 0};
    const auto deadline = deadlines.find(scene);
    if (deadline == deadlines.end()) {
        ADD_FAILURE() << scene << " has no deadline here: add its timing (docs/game/levels.md)";
        return level;
    }
    level.deadline = deadline->second;
    const auto expanded = RunOrbdance("expand " + scene + " --content " + ShippedContent().string());
    if (expanded.exitCode != 0) {
        ADD_FAILURE() << expanded.output;
        return level;
    }
    const auto built = nlohmann::json::parse(expanded.output);
    const auto fields = [](const nlohmann::json& object, const std::string& type) {
        for (auto& c : object["components"])
            if (c["type"] == type) return c["fields"];
        return nlohmann::json();
    };
    const auto* dancer = FindObject(built["objects"], "FatGuy");
    if (!dancer) {
        ADD_FAILURE() << scene << " has no FatGuy";
        return level;
    }
    const nlohmann::json chain = fields(*dancer, "SubLevelsConstructor");
    for (auto& sublevel : chain["subLevels"]) {
        const auto* view = FindObject(built["objects"], sublevel["ref"]);
        if (!view) {
            ADD_FAILURE() << scene << ": no " << sublevel["ref"];
            return level;
        }
        std::vector<std::string> markers;
        const nlohmann::json stretch = fields(*view, "SubLevelView");
        for (auto& orb : stretch["neededSpriteOrbsList"]) {
            const std::string path = orb["ref"];
            markers.push_back(path.substr(path.find_last_of('/') + 1));
        }
        level.needs.push_back(markers);
    }
    level.sublevels = static_cast<int>(level.needs.size());
    return level;
}

// Left alone, every level of the rotation ends its chain, every stretch blamed, within the
// seconds of play docs/game/levels.md's timing table gives it (a level it leaves out fails).
TEST(SublevelsCommandLine, DriftAloneEndsEveryLevelsChainInOrderWithinItsDocumentedTime) {
    const auto content = ShippedContent();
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
class SublevelsDragCommandLine : public testing::TestWithParam<std::string> {};

TEST_P(SublevelsDragCommandLine, DraggingEveryNeededMarkerFinishesTheChainLongBeforeDriftWould) {
    const Level level = LoadLevel(GetParam());
    SCOPED_TRACE(level.scene);
    ASSERT_GT(level.sublevels, 0);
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
    EXPECT_EQ(Count(played.output, "completed (praise)"), level.sublevels) << played.output;
    EXPECT_NE(played.output.find("Party camera live"), std::string::npos) << "no finale";

    auto drifting = RunOrbdance(base + " --seconds " + std::to_string(level.deadline));
    ASSERT_EQ(drifting.exitCode, 0) << drifting.output;
    EXPECT_FALSE(AllCompleted(drifting.output)) << "drift alone is meant to take longer";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, SublevelsDragCommandLine,
                         testing::ValuesIn(testing_support::RotationLevels(ShippedContent())),
                         [](const testing::TestParamInfo<std::string>& level) { return level.param; });

}  // namespace
