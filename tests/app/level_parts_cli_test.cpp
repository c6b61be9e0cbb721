// The level scenes say only what makes each level; what they share lives once in prefabs and
// parts. Through the real binary on a copy of the shipped content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/dump_objects.h"
#include "support/run_binary.h"
#include "support/test_paths.h"

using namespace testing_support;

namespace {

namespace fs = std::filesystem;

// Starts at 1 because entry 0 of the build list is the boot scene, not a level. The names come
// back in build order.
std::vector<std::string> LevelNames(const fs::path& content) {
    const auto build = ReadJson((content / "build.json").string());
    std::vector<std::string> names;
    for (std::size_t i = 1; i < build["scenes"].size(); ++i) names.push_back(build["scenes"][i]["name"]);
    return names;
}

// The world position of `name` in the level's first frames.
nlohmann::json PositionAtStart(const fs::path& content, const std::string& level, const TempDir& dir) {
    const std::string dump = dir / ("d-" + level + ".json");
    const auto r = RunOrbdance("--headless --frames 2 --scene " + level + " --content " + content.string() +
                               " --data-dir " + (dir / ("data-" + level)) + " --dump " + dump);
    // A failed run is recorded but doesn't stop the helper. When the dump has no tower the result
    // is a null value, which the caller's is_array check turns into a failure for that level.
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const auto tree = ReadJson(dump);
    const auto* tower = FindObject(tree["objects"], "TowerLeft");
    return tower ? (*tower)["position"] : nlohmann::json();
}

TEST(LevelParts, AnEditOfTheSharedFinaleShowsInEveryLevel) {
    TempDir dir;
    const fs::path content = dir.path() / "content";
    // The edit goes into a full copy, so the shipped content stays as it is for other tests.
    fs::copy(fs::path(SourceDir()) / "content", content, fs::copy_options::recursive);
    const fs::path finale = content / "parts/level_finale.json";
    auto part = ReadJson(finale.string());
    nlohmann::json* tower = FindObject(part["objects"], "TowerLeft");
    ASSERT_TRUE(tower);
    // Read before the change, because the expected position is worked out from it: an x of 4 would
    // become 2.5 in the file and in each level's dump.
    const float x = (*tower)["transform"]["position"][0];
    (*tower)["transform"]["position"][0] = x - 1.5f;
    WriteText(finale.string(), part.dump(1));

    const auto levels = LevelNames(content);
    // Keeps the loop from passing on a short or empty list.
    ASSERT_GE(levels.size(), 5u);
    for (const auto& level : levels) {
        SCOPED_TRACE(level);
        const auto position = PositionAtStart(content, level, dir);
        ASSERT_TRUE(position.is_array());
        // The dumped world position is compared with the number in the part file, so a level that
        // moved the tower by itself would fail too. The tolerance absorbs float rounding on the
        // way through JSON.
        EXPECT_NEAR(position[0].get<float>(), x - 1.5f, 1e-4);
    }
}

TEST(LevelParts, EveryLevelFileIsShortEnoughToReadWhole) {
    const fs::path content = fs::path(SourceDir()) / "content";
    const auto build = ReadJson((content / "build.json").string());
    for (std::size_t i = 1; i < build["scenes"].size(); ++i) {
        const std::string file = build["scenes"][i]["file"];
        std::ifstream in(content / file);
        int lines = 0;
        // A last line without a newline still counts. A file that can't be opened gives 0, which
        // the second check below rejects.
        for (std::string line; std::getline(in, line);) ++lines;
        EXPECT_LE(lines, 400) << file;
        EXPECT_GT(lines, 0) << file;
    }
}

}  // namespace
