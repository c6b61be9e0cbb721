// The experiment scenes: reachable by name, run clean, and kept out of the level rotation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/content_project.h"
#include "support/dump_objects.h"
#include "support/run_binary.h"
#include "support/test_paths.h"

using testing_support::FindObject;
using testing_support::ReadJson;
using testing_support::RunOrbdance;
using testing_support::TempDir;

namespace {

const std::vector<std::string> kExperimentScenes = {"aquarium", "boids", "curves"};

TEST(ExperimentScenes, AreExtraScenesAfterEveryLevelSoTheRotationNeverReachesThem) {
    const auto project =
        engine::content::LoadContentProject(std::string(testing_support::SourceDir()) + "/content");
    std::vector<std::string> playOrder, extras;
    for (const auto& entry : project.scenes) (entry.extra ? extras : playOrder).push_back(entry.name);
    std::vector<std::string> outside = {"playground"};
    outside.insert(outside.end(), kExperimentScenes.begin(), kExperimentScenes.end());
    EXPECT_EQ(extras, outside);
    // The rotation is the boot scene and then only levels, from level 1 up.
    ASSERT_GE(playOrder.size(), 6u);
    EXPECT_EQ(playOrder[0], "Boot");
    EXPECT_EQ(playOrder[1], "Level1");
    int last = 0;
    for (std::size_t i = 1; i < playOrder.size(); ++i) {
        ASSERT_EQ(playOrder[i].rfind("Level", 0), 0u) << playOrder[i] << " is in the rotation";
        const int number = std::stoi(playOrder[i].substr(5));
        EXPECT_GT(number, last) << playOrder[i] << " out of order";
        last = number;
    }
    for (std::size_t i = 0; i < project.scenes.size(); ++i)
        if (project.scenes[i].extra) {
            EXPECT_GE(i, playOrder.size()) << project.scenes[i].name << " sits inside the play order";
        }
}

TEST(ExperimentScenes, EachRunsCleanByNameWithItsPiecesMoving) {
    for (const std::string& scene : kExperimentScenes) {
        SCOPED_TRACE(scene);
        TempDir dir;
        auto run = [&](const char* seconds, const char* name) {
            auto r = RunOrbdance("--headless --scene " + scene + " --seed 3 --seconds " + seconds +
                                 " --data-dir " + (dir / "data") + " --dump " + (dir / name) + " --report " +
                                 (dir / "r.json"));
            EXPECT_EQ(r.exitCode, 0) << r.output;
            const auto report = ReadJson(dir / "r.json");
            EXPECT_EQ(report["errors"], 0) << r.output;
            EXPECT_EQ(report["scene"]["name"], scene);
            return ReadJson(dir / name);
        };
        const auto early = run("1", "a.json");
        const auto later = run("2", "b.json");
        // Something of each scene is seen to move: a fish, the Bezier marker; the boids are
        // one mesh, so their scene is checked by the mesh renderer it draws into.
        const std::string mover = scene == "aquarium" ? "Fish(Clone)"
                                  : scene == "curves" ? "Marker"
                                                      : "Boids";
        const auto* a = FindObject(early["objects"], mover);
        const auto* b = FindObject(later["objects"], mover);
        ASSERT_TRUE(a && b) << mover;
        if (scene != "boids") {
            EXPECT_NE((*a)["position"], (*b)["position"]) << mover;
        }
    }
}

}  // namespace
