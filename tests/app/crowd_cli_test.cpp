// The crowd in a real level, headless: spawned dancers circle their axis points, the dance
// area's dancers wander, a placed dancer rides off with its sublevel, and the picture shows
// them beside the runway. Runs use one seed, since the crowd is random.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/content_copy.h"
#include "support/dump_objects.h"
#include "support/run_binary.h"
#include "support/screen_picture.h"

using testing_support::FindObject;
using testing_support::LoadPicture;
using testing_support::Picture;
using testing_support::ReadJson;
using testing_support::RunOrbdance;
using testing_support::TempDir;

// A named namespace: the unity build puts other tests' file-local helpers beside these.
namespace crowd_cli {

const std::string kCrowdRun = "--headless --scene Level1 --seed 3 ";

struct Vec {
    float x, y, z;
};

Vec At(const nlohmann::json& object) {
    const auto& p = object["position"];
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

float FlatDistance(const Vec& a, const Vec& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

void Collect(const nlohmann::json& objects, const std::string& name,
             std::vector<const nlohmann::json*>& out) {
    for (const auto& o : objects) {
        if (o.value("name", "") == name) out.push_back(&o);
        if (o.contains("children")) Collect(o["children"], name, out);
    }
}

bool AnimatorEnabled(const nlohmann::json& dancer) {
    const auto* body = FindObject(dancer["children"], "Body");
    if (!body) return false;
    for (const auto& c : (*body)["components"])
        if (c["type"] == "Animator") return c["enabled"].get<bool>();
    return false;
}

// The level's dump after `seconds`, with no error or warning on the way.
nlohmann::json RunFor(const TempDir& dir, const std::string& seconds) {
    const std::string dump = dir / ("crowd" + seconds + ".json");
    auto r = RunOrbdance(kCrowdRun + "--seconds " + seconds + " --dump " + dump + " --data-dir " +
                         (dir / ("data" + seconds)));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("[warning]"), std::string::npos) << r.output;
    return ReadJson(dump);
}

TEST(CrowdCommandLine, SpawnedDancersCircleTheirAxisTheAreaDancesAndAPlacedDancerRidesWithItsSublevel) {
    TempDir dir;
    const auto early = RunFor(dir, "6");
    const auto later = RunFor(dir, "6.5");
    const auto last = RunFor(dir, "30");

    // Three copies per spawner in the end, each on the circle its spawner started it on.
    const auto& crowd = *FindObject(last["objects"], "Crowd");
    const auto axisOf = [&](const std::string& spawner) {
        return At(*FindObject((*FindObject(crowd["children"], spawner))["children"], "Axis"));
    };
    const Vec axes[] = {axisOf("SpawnerLeft"), axisOf("SpawnerRight")};
    std::vector<const nlohmann::json*> copies;
    Collect(last["objects"], "CrowdDancer(Clone)", copies);
    ASSERT_EQ(copies.size(), 6u);
    for (const auto* copy : copies) {
        const float d = std::min(FlatDistance(At(*copy), axes[0]), FlatDistance(At(*copy), axes[1]));
        EXPECT_NEAR(d, 1.3f, 0.05f);
        EXPECT_TRUE(AnimatorEnabled(*copy));
    }
    // Between 6 and 6.5 s the first copy travels along its circle.
    std::vector<const nlohmann::json*> a, b;
    Collect(early["objects"], "CrowdDancer(Clone)", a);
    Collect(later["objects"], "CrowdDancer(Clone)", b);
    ASSERT_FALSE(a.empty());
    ASSERT_GE(b.size(), a.size());
    EXPECT_GT(FlatDistance(At(*a[0]), At(*b[0])), 0.3f);

    // The area's dancers wander inside their box (give or take a curve's swing) and dance.
    const Vec area = At(*FindObject(early["objects"], "DanceArea"));
    for (const std::string name : {"AreaAlice1", "AreaAlice2", "AreaAlice3"}) {
        const auto& now = *FindObject(early["objects"], name);
        const auto& then = *FindObject(later["objects"], name);
        EXPECT_GT(FlatDistance(At(now), At(then)), 0.01f) << name;
        EXPECT_LT(std::abs(At(then).x - area.x), 1.2f * 1.5f) << name;
        EXPECT_LT(std::abs(At(then).z - area.z), 2.f * 1.5f) << name;
        EXPECT_TRUE(AnimatorEnabled(then)) << name;
    }

    // The second sublevel came in, its dancer stepped to its spot, and the sublevel, sent
    // on at full speed, carried it off; the third one's dancer waits on its spot.
    const auto* sublevel2 = FindObject(last["objects"], "SubLevel2");
    ASSERT_TRUE(sublevel2);
    const auto* rider = FindObject((*sublevel2)["children"], "PlacedAliceLeft");
    ASSERT_TRUE(rider) << "the placed dancer is the sublevel's child now";
    EXPECT_GT(At(*rider).z, 10.f);
    const auto& placed = *FindObject(last["objects"], "PlacedCrowd");
    const auto* waiting = FindObject(placed["children"], "PlacedAliceRight");
    ASSERT_TRUE(waiting);
    EXPECT_LT(FlatDistance(At(*waiting), At(*FindObject(placed["children"], "PushSpotRight"))), 0.01f);
}

int Sum(const std::array<int, 3>& c) {
    return c[0] + c[1] + c[2];
}

// Crowd shirts: green and blue well above red, whatever the light.
bool Teal(const std::array<int, 3>& c) {
    return c[1] > c[0] + 50 && c[2] > c[0] + 40;
}

// A copy of the content with level 1 changed by `edit`. Whatever hides the crowd until the
// finale is taken out, so the picture shows the crowd mid-level.
std::string ContentWith(const TempDir& dir, const std::string& name,
                        const std::function<void(nlohmann::json&)>& edit) {
    return testing_support::ContentCopyWith(
        dir.path() / name, "scenes/level1.json", [&](nlohmann::json& level) {
            std::function<void(nlohmann::json&)> strip = [&](nlohmann::json& objects) {
                for (auto& o : objects) {
                    if (o.contains("components")) {
                        auto& cs = o["components"];
                        for (auto it = cs.begin(); it != cs.end();)
                            it = (*it)["type"] == "LastChallengeParty" ? cs.erase(it) : it + 1;
                    }
                    if (o.contains("children")) strip(o["children"]);
                }
            };
            strip(level["objects"]);
            edit(level);
        });
}

// A copy of the content with level 1 changed by `edit`, as shipped otherwise.
std::string ContentWithout(const TempDir& dir, const std::function<void(nlohmann::json&)>& edit) {
    return testing_support::ContentCopyWith(dir.path() / "without", "scenes/level1.json", edit);
}

TEST(CrowdScreenshot, TheCrowdStandsAndDancesOnBothSidesOfTheRunway) {
    TempDir dir;
    const std::string shot = kCrowdRun + "--screen 540x960 --at 6 --data-dir " + (dir / "data") + " ";
    const std::string with = ContentWith(dir, "with", [](nlohmann::json&) {});
    const std::string without = ContentWith(dir, "without", [](nlohmann::json& level) {
        auto& objects = level["objects"];
        for (auto it = objects.begin(); it != objects.end();)
            it = it->value("prefab", "") == "prefabs/crowd_level1.json" ? objects.erase(it) : it + 1;
    });
    auto r = RunOrbdance(shot + "--content " + with + " --screenshot " + (dir / "with.png"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto plain = RunOrbdance(shot + "--content " + without + " --screenshot " + (dir / "without.png"));
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    const Picture a = LoadPicture(dir / "with.png"), b = LoadPicture(dir / "without.png");
    ASSERT_EQ(a.width, 540);
    ASSERT_EQ(b.width, 540);

    // Teal shirts where the level without the crowd has none, on the left and on the right
    // of the runway, and the crowd is not one blot: many distinct colours of lit bodies.
    int left = 0, right = 0, changed = 0;
    for (int y = 0; y < 960; y += 2)
        for (int x = 0; x < 540; x += 2) {
            const auto p = a.At(x, y), q = b.At(x, y);
            if (Sum(p) != Sum(q)) ++changed;
            if (!Teal(p) || Teal(q)) continue;
            if (x < 180) ++left;
            if (x >= 360) ++right;
        }
    EXPECT_GT(left, 300);
    EXPECT_GT(right, 300);
    EXPECT_GT(changed, 3000);
}

// Where the pushed dancer is in a dump: under which object, and where.
struct Placed {
    std::string parent;
    Vec at{};
};

Placed FindPlaced(const nlohmann::json& objects, const std::string& name, const std::string& parent = "") {
    for (const auto& o : objects) {
        if (o.value("name", "") == name) return {parent, At(o)};
        if (o.contains("children"))
            if (auto found = FindPlaced(o["children"], name, o.value("name", "")); !found.parent.empty())
                return found;
    }
    return {};
}

// The left placed dancer of level 1 steps aside to its spot when the second stretch comes
// in and rides off with it: both are on screen (it stands on the right of the picture, the
// stage's left seen from the front), compared with the level without that dancer.
TEST(CrowdScreenshot, ThePushedDancerIsSeenOnItsSpotAndRidingOffWithItsSublevel) {
    TempDir dir;
    const std::string without = ContentWithout(dir, [](nlohmann::json& level) {
        for (auto& o : level["objects"])
            if (o.value("prefab", "") == "prefabs/placed_crowd.json")
                o["overrides"].push_back({{"path", "PlacedAliceLeft"}, {"active", false}});
    });
    struct Moment {
        const char* name;
        const char* at;
        std::function<void(const Placed&)> where;
    };
    const Moment moments[] = {
        {"on its spot", "22",
         [](const Placed& p) {
             EXPECT_EQ(p.parent, "PlacedCrowd");
             EXPECT_NEAR(p.at.x, -2.6f, 0.01f);
             EXPECT_NEAR(p.at.z, -4.4f, 0.01f);
         }},
        {"riding off", "25.7",
         [](const Placed& p) {
             EXPECT_EQ(p.parent, "SubLevel2");
             EXPECT_GT(p.at.z, -4.f);
             EXPECT_LT(p.at.z, 2.f) << "already past the dancer";
         }},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        const std::string shot = kCrowdRun + "--screen 540x960 --at " + m.at + " ";
        const std::string file = std::string("pushed") + m.at;
        auto r = RunOrbdance(shot + "--data-dir " + (dir / (file + "-data")) + " --screenshot " +
                             (dir / (file + ".png")) + " --dump " + (dir / (file + ".json")));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
        m.where(FindPlaced(ReadJson(dir / (file + ".json"))["objects"], "PlacedAliceLeft"));
        auto plain = RunOrbdance(shot + "--content " + without + " --data-dir " + (dir / (file + "-plain")) +
                                 " --screenshot " + (dir / (file + "-without.png")));
        ASSERT_EQ(plain.exitCode, 0) << plain.output;

        const Picture a = LoadPicture(dir / (file + ".png")), b = LoadPicture(dir / (file + "-without.png"));
        ASSERT_EQ(a.width, 540);
        ASSERT_EQ(b.width, 540);
        int changedRight = 0, changedLeft = 0, teal = 0;
        for (int y = 0; y < 960; y += 2)
            for (int x = 0; x < 540; x += 2) {
                const auto p = a.At(x, y), q = b.At(x, y);
                if (testing_support::ChannelDistance(p, q) <= 60) continue;
                (x >= 270 ? changedRight : changedLeft) += 1;
                teal += x >= 270 && Teal(p) && !Teal(q);
            }
        EXPECT_GT(changedRight, 300) << "the dancer's pixels";
        EXPECT_LT(changedLeft, changedRight / 10) << "nothing else changed";
        EXPECT_GT(teal, 50) << "its shirt";
    }
}

}  // namespace crowd_cli
