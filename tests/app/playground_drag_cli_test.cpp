/*
 * Drags an orb's marker with scripted pointer input and checks the orb and marker in the object
 * dumps. A two-frame run first finds where the marker rests, and the stroke is built from that
 * position. The same script is then replayed from the start in two runs of different length, which
 * show the state soon after the release and again once the orb is looping.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/dump_objects.h"
#include "support/run_binary.h"

using testing_support::FindObject;
using testing_support::ReadJson;
using testing_support::RunOrbdance;
using testing_support::TempDir;
using testing_support::WriteText;

namespace {

TEST(PlaygroundCommandLine, AScriptedDragLeavesTheOrbLoopingAndItsMarkerHidden) {
    TempDir dir;
    const std::string base = "--headless --scene playground --data-dir " + (dir / "data");
    auto still = RunOrbdance(base + " --frames 2 --dump " + (dir / "rest.json"));
    ASSERT_EQ(still.exitCode, 0) << still.output;
    auto rest = ReadJson(dir / "rest.json");
    // Both pointers refer into rest, which must stay alive and unchanged because orbAtRest is the
    // baseline for the height checks down to the end.
    const auto* marker = FindObject(rest["objects"], "LeftHandOrbSprite");
    const auto* orbAtRest = FindObject(rest["objects"], "LeftHandOrb");
    ASSERT_TRUE(marker && orbAtRest);
    const float mx = (*marker)["position"][0], my = (*marker)["position"][1];

    // Grab the left hand's marker, draw a stroke up and in, let go.
    std::string script;
    script += "{\"at\": 0.5, \"down\": [" + std::to_string(mx) + ", " + std::to_string(my) + "]}\n";
    // The moves run from 0.6 s to 1.5 s and end at (mx - 250, my + 400), the point where the
    // release follows at 1.65 s.
    for (int i = 1; i <= 10; ++i)
        script += "{\"at\": " + std::to_string(0.5 + 0.1 * i) + ", \"move\": [" +
                  std::to_string(mx - 25 * i) + ", " + std::to_string(my + 40 * i) + "]}\n";
    script +=
        "{\"at\": 1.65, \"up\": [" + std::to_string(mx - 250) + ", " + std::to_string(my + 400) + "]}\n";
    WriteText(dir / "drag.jsonl", script);
    // 2.5 s: the first pass over the stroke (1.5 s from the release) is running.
    auto run = RunOrbdance(base + " --seconds 2.5 --input-script " + (dir / "drag.jsonl") + " --dump " +
                           (dir / "out.json") + " --report " + (dir / "r.json"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadJson(dir / "r.json")["errors"], 0) << run.output;
    auto out = ReadJson(dir / "out.json");
    const auto* orb = FindObject(out["objects"], "LeftHandOrb");
    const auto* hidden = FindObject(out["objects"], "LeftHandOrbSprite");
    ASSERT_TRUE(orb && hidden);
    EXPECT_GT((*orb)["position"][1].get<float>(), (*orbAtRest)["position"][1].get<float>() + 0.2f);
    // The marker is hidden by a scale of zero and stays in the scene, so it can still be found in
    // the dump.
    EXPECT_EQ((*hidden)["scale"], nlohmann::json::array({0.0, 0.0, 0.0}));
    // 4.5 s: looping, and the playground has brought the marker back, pulsing.
    auto later = RunOrbdance(base + " --seconds 4.5 --input-script " + (dir / "drag.jsonl") + " --dump " +
                             (dir / "later.json"));
    ASSERT_EQ(later.exitCode, 0) << later.output;
    auto after = ReadJson(dir / "later.json");
    const float markerScale = (*FindObject(after["objects"], "LeftHandOrbSprite"))["scale"][0];
    // The pulse moves between scales 2 and 3, so any moment of it passes, with 0.001 allowed for
    // rounding.
    EXPECT_GE(markerScale, 2.f - 1e-3f);
    EXPECT_LE(markerScale, 3.f + 1e-3f);
    EXPECT_GT((*FindObject(after["objects"], "LeftHandOrb"))["position"][1].get<float>(),
              (*orbAtRest)["position"][1].get<float>() + 0.05f);
}

}  // namespace
