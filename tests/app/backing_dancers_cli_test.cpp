// The backing dancers of the levels during a scripted drag: they repeat the main dancer's
// move late, each by its own drawn delay, and a seed repeats the whole picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/dump_objects.h"
#include "support/run_binary.h"

using testing_support::FindObject;
using testing_support::ReadJson;
using testing_support::RunOrbdance;
using testing_support::TempDir;
using testing_support::WriteText;

namespace {

const nlohmann::json& BackingChild(const nlohmann::json& dump, const std::string& root,
                                   const std::string& orb) {
    const nlohmann::json* dancer = FindObject(dump["objects"], root);
    if (!dancer) throw std::runtime_error("no " + root);
    const nlohmann::json* found = FindObject((*dancer)["children"], orb);
    if (!found) throw std::runtime_error("no " + root + "/" + orb);
    return *found;
}

// World offsets of one orb from its dancer's root, in the dancer's own (unscaled) units.
std::vector<float> BackingPose(const nlohmann::json& dump, const std::string& root, const std::string& orb) {
    const nlohmann::json& o = BackingChild(dump, root, orb);
    const nlohmann::json* r = FindObject(dump["objects"], root);
    const float scale = (*r)["scale"][0];
    std::vector<float> p;
    for (int i = 0; i < 3; ++i)
        p.push_back((o["position"][i].get<float>() - (*r)["position"][i].get<float>()) / scale);
    return p;
}

float BackingDistance(const std::vector<float>& a, const std::vector<float>& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

TEST(BackingDancersCommandLine, CopiesRepeatADragLateByTheirOwnDelaysAndASeedRepeatsThem) {
    TempDir dir;
    const std::string base = "--headless --scene Level1 --screen 540x960 --data-dir " + (dir / "data");
    // Level 1's first stretch needs the right hand; find its marker once it is up, then drag it
    // in a quick arc.
    auto look = RunOrbdance(base + " --seconds 2.4 --dump " + (dir / "look.json"));
    ASSERT_EQ(look.exitCode, 0) << look.output;
    const nlohmann::json up = ReadJson(dir / "look.json");
    const nlohmann::json* marker = FindObject(up["objects"], "RightHandOrbSprite");
    ASSERT_TRUE(marker);
    const float x = (*marker)["position"][0], y = (*marker)["position"][1];
    std::string script = "{\"at\": 2.5, \"down\": [" + std::to_string(x) + ", " + std::to_string(y) + "]}\n";
    for (int i = 1; i <= 40; ++i) {
        const float a = static_cast<float>(i) / 40.f * 2.8f;
        script += "{\"at\": " + std::to_string(2.5 + i * 0.025) + ", \"move\": [" +
                  std::to_string(x - 160.f * std::sin(a)) + ", " +
                  std::to_string(y + 420.f * std::sin(a * 0.5f)) + "]}\n";
    }
    WriteText(dir / "drag.jsonl", script);
    auto run = [&](const char* seed, const char* name) {
        auto r =
            RunOrbdance(base + " --seconds 3.1 --seed " + std::string(seed) + " --input-script " +
                        (dir / "drag.jsonl") + " --dump " + (dir / name) + " --report " + (dir / "r.json"));
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(ReadJson(dir / "r.json")["errors"], 0) << r.output;
        return ReadJson(dir / name);
    };
    const nlohmann::json first = run("7", "a.json");
    const nlohmann::json again = run("7", "b.json");
    const nlohmann::json other = run("8", "c.json");

    const auto main = BackingPose(first, "FatGuy", "RightHandOrb");
    const auto left = BackingPose(first, "BackingDancerLeft", "RightHandOrb");
    const auto right = BackingPose(first, "BackingDancerRight", "RightHandOrb");
    // Mid-move every copy has left its rest pose but is behind the main orb, and the two are
    // behind by different amounts.
    const std::vector<float> rest = {-1.7f, 1.f, 0.f};
    EXPECT_GT(BackingDistance(left, rest), 0.1f);
    EXPECT_GT(BackingDistance(right, rest), 0.1f);
    EXPECT_GT(BackingDistance(main, left), 0.05f);
    EXPECT_GT(BackingDistance(main, right), 0.05f);
    EXPECT_GT(BackingDistance(left, right), 0.01f);
    // The orbs the player did not touch are where the main dancer's are.
    EXPECT_LT(BackingDistance(BackingPose(first, "FatGuy", "LeftFootOrb"),
                              BackingPose(first, "BackingDancerLeft", "LeftFootOrb")),
              1e-3f);

    for (const char* copy : {"BackingDancerLeft", "BackingDancerRight"})
        EXPECT_LT(BackingDistance(BackingPose(first, copy, "RightHandOrb"),
                                  BackingPose(again, copy, "RightHandOrb")),
                  1e-5f)
            << copy;
    EXPECT_GT(BackingDistance(BackingPose(first, "BackingDancerLeft", "RightHandOrb"),
                              BackingPose(other, "BackingDancerLeft", "RightHandOrb")) +
                  BackingDistance(BackingPose(first, "BackingDancerRight", "RightHandOrb"),
                                  BackingPose(other, "BackingDancerRight", "RightHandOrb")),
              1e-3f)
        << "another seed draws other delays";
}

}  // namespace
