// The first-time hand hint in level 1, through the real binary and its stored preferences:
// it draws the drag over the first sublevel's marker, only there, until the first grab, and
// a stored grab keeps it away on the next launch.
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

struct HandAndMarker {
    float handScale = 0, dx = 0, dy = 0, markerScale = 0, markerX = 0, markerY = 0;
};

HandAndMarker Look(const TempDir& dir, const std::string& seconds, const std::string& script = "") {
    const std::string dump = dir / "d.json";
    auto r = RunOrbdance("--headless --scene Level1 --seconds " + seconds + " --data-dir " + (dir / "data") +
                         (script.empty() ? "" : " --input-script " + script) + " --dump " + dump);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const auto objects = ReadJson(dump)["objects"];
    const auto* hand = FindObject(objects, "GrabHintHand");
    const auto* marker = FindObject(objects, "RightHandOrbSprite");
    if (!hand || !marker) {
        ADD_FAILURE() << "no hand or no marker in the dump";
        return {};
    }
    HandAndMarker m;
    m.handScale = (*hand)["scale"][0];
    m.markerScale = (*marker)["scale"][0];
    m.markerX = (*marker)["position"][0];
    m.markerY = (*marker)["position"][1];
    m.dx = (*hand)["position"][0].get<float>() - m.markerX;
    m.dy = (*hand)["position"][1].get<float>() - m.markerY;
    return m;
}

TEST(FirstGrabHintCommandLine, TheHandDrawsTheDragOnTheFirstMarkerUntilAStoredGrabEndsItForGood) {
    TempDir dir;
    // Pressing on the marker, then at the top of the drawn drag.
    const auto pressing = Look(dir, "3.4");
    ASSERT_GT(pressing.markerScale, 0.5f) << "the first sublevel's marker is not up";
    EXPECT_GT(pressing.handScale, 1.f) << "the hand presses before it drags";
    EXPECT_NEAR(pressing.dx, 0, 1);
    EXPECT_NEAR(pressing.dy, 0, 1);
    const auto dragged = Look(dir, "3.0");
    EXPECT_FLOAT_EQ(dragged.handScale, 1.f);
    EXPECT_NEAR(dragged.dx, 0, 1);
    EXPECT_GT(dragged.dy, 150) << "the hand draws the drag upwards from the marker";

    // The second sublevel needs the same marker again, but the hint belongs to the first.
    const auto secondSubLevel = Look(dir, "16");
    EXPECT_GT(secondSubLevel.markerScale, 0.5f);
    EXPECT_EQ(secondSubLevel.handScale, 0.f);

    // A grab of the marker hides the hand at once and is stored.
    const std::string script = dir / "grab.jsonl";
    const std::string at = std::to_string(pressing.markerX) + ", " + std::to_string(pressing.markerY);
    WriteText(script, "{\"at\": 3.5, \"down\": [" + at + "]}\n{\"at\": 3.6, \"move\": [" + at +
                          "]}\n{\"at\": 4.0, \"up\": [" + at + "]}\n");
    EXPECT_EQ(Look(dir, "3.55", script).handScale, 0.f);
    const std::string stored = ReadJson(dir / "data/preferences.json").dump();
    EXPECT_NE(stored.find("\"hintGrabDone\""), std::string::npos) << stored;

    // The next launch, with that store, never shows the hand where it showed before.
    for (const char* seconds : {"3.0", "3.4"}) {
        const auto later = Look(dir, seconds);
        EXPECT_GT(later.markerScale, 0.5f);
        EXPECT_EQ(later.handScale, 0.f) << seconds;
    }
}

}  // namespace
