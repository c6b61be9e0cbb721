// A short soak through the real binary: the demo player goes round the level rotation three
// times with `--stats`, and every level's live objects and handles (control blocks,
// subscriptions, tasks, tweens, timers, physics, renderers, cameras) come back to the same
// figures each time it is entered again. The first visit may differ (caches fill once); a
// record that outlives its level shows as a figure that grows from one visit to the next.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/test_paths.h"

using testing_support::ReadJson;
using testing_support::RunOrbdance;
using testing_support::TempDir;

namespace {

namespace fs = std::filesystem;

constexpr const char* kSoakCounts[] = {"objects",   "controlBlocks",   "disposables", "tasks",
                                       "tweens",    "intervalTimers",  "colliders",   "bodies",
                                       "renderers", "particleSystems", "animators",   "virtualCameras"};

int SoakLevelCount() {
    int n = 0;
    const auto build = ReadJson((fs::path(testing_support::SourceDir()) / "content/build.json").string());
    for (auto& s : build["scenes"]) n += s["name"].get<std::string>().rfind("Level", 0) == 0;
    return n;
}

TEST(Soak, EveryLevelsLiveCountsReturnToTheSameFiguresOnEachVisit) {
    TempDir dir;
    const int levels = SoakLevelCount();
    ASSERT_GE(levels, 1);
    const int rounds = 3;
    // A large step: the same play in far fewer frames.
    auto r = RunOrbdance("--headless --autoplay --levels " + std::to_string(levels * rounds) +
                         " --dt 0.333 --seed 5 --screen 540x960 --seconds 9000 --data-dir " + (dir / "data") +
                         " --stats " + (dir / "stats.jsonl"));
    ASSERT_EQ(r.exitCode, 0) << r.output;

    std::map<std::string, std::vector<nlohmann::json>> visits;  // by scene, in order
    std::ifstream in(dir / "stats.jsonl");
    long long load = 0;
    for (std::string line; std::getline(in, line);) {
        auto sample = nlohmann::json::parse(line);
        EXPECT_EQ(sample["load"], ++load);  // one line after every load
        EXPECT_GT(sample["residentBytes"].get<long long>(), 0);
        EXPECT_GT(sample["frameMicros"].get<double>(), 0);
        visits[sample["scene"]].push_back(sample);
    }
    // One line per level entered; the run ends in the frame that loads the next scene.
    EXPECT_EQ(load, levels * rounds);
    ASSERT_EQ(visits.size(), static_cast<std::size_t>(levels));
    for (const auto& [scene, samples] : visits) {
        ASSERT_GE(samples.size(), static_cast<std::size_t>(rounds)) << scene;
        EXPECT_GT(samples[0]["objects"].get<int>(), 0) << scene;
        for (std::size_t v = 2; v < samples.size(); ++v)
            for (const char* count : kSoakCounts)
                EXPECT_EQ(samples[v][count], samples[1][count])
                    << scene << ": " << count << " on visit " << v + 1 << " (load " << samples[v]["load"]
                    << ")";
    }
}

}  // namespace
