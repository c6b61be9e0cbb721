#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"
#include "runtime/math/random_f.h"
#include "support/run_binary.h"
#include "support/test_paths.h"

using Vantrel::Runtime::Math::RandomF;

namespace {

// One in-process run of the game, then the RandomF numbers it leaves for the next draw.
std::vector<float> RunThenDraw(const std::string& dataDir, const char* seed) {
    const std::vector<const char*> argv = {"orbdance",   "--headless",    "--frames", "3",
                                           "--data-dir", dataDir.c_str(), "--seed",   seed};
    const app::ParseOutcome parsed = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_TRUE(parsed.options) << parsed.output;
    if (!parsed.options) return {};
    EXPECT_EQ(app::RunApplication(*parsed.options, nullptr), 0);
    std::vector<float> draws;
    for (int i = 0; i < 6; ++i) draws.push_back(RandomF::Float(0, 100));
    return draws;
}

TEST(SeedCommandLine, RunsWithTheSameSeedDrawTheSameRandomFNumbersAndTheLogSaysWhichSeed) {
    testing_support::TempDir dir;
    const std::string data = dir / "data";
    RandomF::Float();  // in use before the first run, as in a long-lived process
    const auto first = RunThenDraw(data, "1234");
    const auto second = RunThenDraw(data, "1234");
    const auto other = RunThenDraw(data, "98765");
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    std::stringstream log;
    log << std::ifstream(dir.path() / "data" / "orbdance.log").rdbuf();
    EXPECT_NE(log.str().find("random seed 1234"), std::string::npos) << log.str();
    EXPECT_NE(log.str().find("random seed 98765"), std::string::npos);
}

std::string FileBytes(const std::string& file) {
    std::stringstream bytes;
    bytes << std::ifstream(file, std::ios::binary).rdbuf();
    return bytes.str();
}

// Designers and tests rely on a seeded run at a fixed step being the same every time: the
// finale's debris, particles and slow motion included, state and picture alike.
TEST(SeedCommandLine, TwoSeededRunsOfTheFinaleLeaveTheSameObjectsAndTheSamePicture) {
    testing_support::TempDir dir;
    std::string dumps[2], pictures[2];
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i);
        const auto r = testing_support::RunOrbdance(
            "--headless --mute --seed 7 --dt 0.0166666667 --screen 270x480 --data-dir " +
            (dir / ("data" + n)) + " --input-script " + std::string(testing_support::SourceDir()) +
            "/content/input_scripts/level1_victory.jsonl --at 28 --screenshot " + (dir / (n + ".png")) +
            " --dump " + (dir / (n + ".json")));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        dumps[i] = FileBytes(dir / (n + ".json"));
        pictures[i] = FileBytes(dir / (n + ".png"));
    }
    ASSERT_GT(dumps[0].size(), 1000u);
    EXPECT_TRUE(dumps[0] == dumps[1]) << "the object dumps differ";
    EXPECT_TRUE(pictures[0] == pictures[1]) << "the pictures differ";
}

}  // namespace
