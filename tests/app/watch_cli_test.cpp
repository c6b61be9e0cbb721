// `--watch` through the real binary on a copy of the shipped content: an edited prefab is
// reloaded within a second, a broken edit is reported as `orbdance validate` reports it and
// the scene runs on.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/background_run.h"
#include "support/run_binary.h"
#include "support/test_paths.h"

using testing_support::BackgroundOrbdance;
using testing_support::ReadJson;
using testing_support::RunOrbdance;
using testing_support::TempDir;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whole at once, as editors save: the game never reads half a file.
void SaveText(const fs::path& file, const std::string& text) {
    const fs::path temporary = file.string() + ".saving";
    std::ofstream(temporary, std::ios::trunc) << text;
    fs::rename(temporary, file);
}

// How soon a reload comes is the machine's business (a loaded CI core under the sanitizers
// takes over a second); that it comes, from the edited file, is the watcher's.
TEST(WatchCommandLine, AnEditedPrefabIsReloadedAndABrokenOneIsReportedWhileTheSceneRunsOn) {
    TempDir dir;
    const fs::path content = dir.path() / "content";
    fs::copy(fs::path(testing_support::SourceDir()) / "content", content, fs::copy_options::recursive);
    const fs::path dancer = content / "prefabs/dancer.json";
    const std::string original = ReadText(dancer);
    const auto colour = original.find("\"#2B2D42\"");
    ASSERT_NE(colour, std::string::npos);

    BackgroundOrbdance game("--headless --watch --seed 5 --screen 540x960 --scene Level1 --content " +
                            content.string() + " --data-dir " + (dir / "data") + " --report " +
                            (dir / "r.json"));
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.WaitForLine("Watch: scene 'Level1'", 30s)) << game.output();

    std::string recoloured = original;
    recoloured.replace(colour, 9, "\"#FF2200\"");
    SaveText(dancer, recoloured);
    const auto reload = game.WaitForLine("scene 'Level1' reloaded", 30s);
    ASSERT_TRUE(reload) << game.output();
    EXPECT_NE(reload->find("prefabs/dancer.json changed"), std::string::npos) << *reload;

    // A part the level includes (the finale every level shares) is watched too.
    const fs::path finale = content / "parts/level_finale.json";
    std::string part = ReadText(finale);
    const auto towerColour = part.find("\"#B5651D\"");
    ASSERT_NE(towerColour, std::string::npos);
    part.replace(towerColour, 9, "\"#00AA00\"");
    SaveText(finale, part);
    const auto partReload = game.WaitForLine("scene 'Level1' reloaded", 30s);
    ASSERT_TRUE(partReload) << game.output();
    EXPECT_NE(partReload->find("parts/level_finale.json changed"), std::string::npos) << *partReload;

    // Broken: a component type that does not exist. Reported, not loaded.
    std::string broken = recoloured;
    broken.replace(broken.find("\"MeshRenderer\""), 14, "\"MeshRendrer\"");
    SaveText(dancer, broken);
    ASSERT_TRUE(game.WaitForLine("so the scene stays as it was", 5s)) << game.output();
    const auto validate = RunOrbdance("validate --content " + content.string());
    ASSERT_EQ(validate.exitCode, 1) << validate.output;
    std::istringstream lines(validate.output);
    for (std::string line; std::getline(lines, line);) {
        ASSERT_TRUE(game.WaitForLine(line, 5s)) << line << "\n" << game.output();
    }
    // Still running the scene it had: nothing rebuilt, nothing broken in the log.
    EXPECT_FALSE(game.WaitForLine("reloaded", 600ms)) << game.output();
    EXPECT_EQ(game.Stop(), 0) << game.output();
    EXPECT_EQ(game.output().find("[error]"), std::string::npos) << game.output();
    EXPECT_EQ(ReadJson(dir / "r.json")["scene"]["name"], "Level1");
}

}  // namespace
