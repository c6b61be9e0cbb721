/*
 * Runs the game binary headless against a throwaway data directory and checks what it leaves on
 * disk: the run report, the stored preferences and the analytics log. The data directory is the
 * state that links runs. A second launch on the same one resumes the stored level and adds to the
 * same log, so counts taken after it cover the earlier launch too. The runs inside a test
 * therefore depend on their order, while each test starts from its own temporary directory.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/run_binary.h"

using testing_support::ReadJson;
using testing_support::RunOrbdance;
using testing_support::TempDir;
using testing_support::WriteText;

namespace {

// Parses the log as one JSON value per line. A log that doesn't exist gives an empty list, while a
// half-written line makes the parse throw and fails the test.
std::vector<nlohmann::json> AnalyticsLines(const TempDir& dir) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(dir.path() / "data" / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

int CountProgression(const std::vector<nlohmann::json>& lines, const std::string& status,
                     const std::string& text) {
    int n = 0;
    // The comparison adds 0 or 1 per line. The check of "call" comes first so that "args" is
    // searched for a status only on progression lines; the list is const, and a const lookup must
    // not ask for a key that is absent.
    for (auto& l : lines)
        n += l["call"] == "progression" && l["args"]["status"] == status && l["args"]["progression"] == text;
    return n;
}

TEST(LevelFlowCommandLine, BootStartsLevelOneReportsItAndAReloadByKeyIsARestart) {
    TempDir dir;
    const std::string common = "--headless --data-dir " + (dir / "data") + " --report " + (dir / "r.json");
    auto first = RunOrbdance(common + " --seconds 3");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    auto report = ReadJson(dir / "r.json");
    EXPECT_EQ(report["scene"]["index"], 1);
    EXPECT_EQ(report["errors"], 0) << first.output;
    auto lines = AnalyticsLines(dir);
    EXPECT_EQ(CountProgression(lines, "start", "Vantrel Analytics_LevelStarted_1"), 1);
    bool attribution = false;
    // One matching line is enough. The parameter's key and its value are the same string.
    for (auto& l : lines)
        attribution |=
            l["call"] == "inAppEvent" && l["args"]["event"] == "af_level" &&
            l["args"]["parameters"]["Vantrel Analytics_LevelStarted_1"] == "Vantrel Analytics_LevelStarted_1";
    EXPECT_TRUE(attribution);
    auto prefs = ReadJson(dir / "data/preferences.json");
    EXPECT_EQ(prefs["values"]["counter"]["int"], 1);
    EXPECT_EQ(prefs["values"]["level"]["int"], 1);
    EXPECT_EQ(prefs["values"]["lastStartedLevel"]["int"], 1);

    // R twice in one run: one reload per press, each reported as a restart 2 s later.
    WriteText(dir / "keys.jsonl", "{\"at\": 2.5, \"key\": \"R\"}\n{\"at\": 5.0, \"key\": \"R\"}\n");
    // The times leave room for the delayed reports: the press at 2.5 is reported at about 4.5,
    // before the press at 5.0, whose report comes at about 7.0, inside the 8 seconds. A shorter
    // run or closer presses would change the count below.
    auto second = RunOrbdance(common + " --seconds 8 --input-script " + (dir / "keys.jsonl"));
    ASSERT_EQ(second.exitCode, 0) << second.output;
    lines = AnalyticsLines(dir);
    // The relaunch itself is a restart too (the stored level resumes with the same ordinal).
    EXPECT_EQ(CountProgression(lines, "fail", "Vantrel Analytics_LevelRestart_1"), 3);
    // The log still holds the first launch's start, so 1 means that neither the relaunch nor the
    // two reloads added another.
    EXPECT_EQ(CountProgression(lines, "start", "Vantrel Analytics_LevelStarted_1"), 1);
}

TEST(LevelFlowCommandLine, AStoredBootLevelStartsLevelOneInsteadOfReloadingBoot) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "data");
    // Only the level is stored, as 0, the boot scene's own index; the other values are absent, as
    // in a fresh profile.
    WriteText(dir / "data/preferences.json", R"({"version": 1, "values": {"level": {"int": 0}}})");
    auto r =
        RunOrbdance("--headless --seconds 3 --data-dir " + (dir / "data") + " --report " + (dir / "r.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto report = ReadJson(dir / "r.json");
    EXPECT_EQ(report["scene"]["index"], 1);
    EXPECT_EQ(report["errors"], 0) << r.output;
    const auto lines = AnalyticsLines(dir);
    EXPECT_EQ(CountProgression(lines, "start", "Vantrel Analytics_LevelStarted_1"), 1);
    EXPECT_LT(lines.size(), 20u) << "the boot scene ran once, not every frame";
    // The stored 0 has been replaced, so the next launch no longer meets the boot index.
    EXPECT_EQ(ReadJson(dir / "data/preferences.json")["values"]["level"]["int"], 1);
}

TEST(LevelFlowCommandLine, UnwritableAnalyticsFileIsOneWarningAndTheGameGoesOn) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "data" /
                                        "analytics.jsonl");  // a directory: cannot append
    auto r =
        RunOrbdance("--headless --seconds 3 --data-dir " + (dir / "data") + " --report " + (dir / "r.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto report = ReadJson(dir / "r.json");
    // The first test shows that such a start sends at least two calls, a progression and an in-app
    // event, so exactly 1 means the failure isn't reported per call.
    EXPECT_EQ(report["warnings"], 1) << r.output;
    EXPECT_EQ(report["errors"], 0) << r.output;
    EXPECT_EQ(report["scene"]["index"], 1);
}

// The playground and the experiments are no levels: playing one, reloading it included,
// leaves the stored level, counter and ordinals and the analytics as the levels left them.
TEST(LevelFlowCommandLine, ScenesOutsideTheRotationLeaveTheStoredProgressAsItWas) {
    TempDir dir;
    const std::string data = " --data-dir " + (dir / "data");
    auto levels = RunOrbdance("--headless --autoplay --levels 3 --seed 1" + data);
    ASSERT_EQ(levels.exitCode, 0) << levels.output;
    // Taken after three finished levels, so the values differ from a fresh profile's and a reset
    // would show up as well as an advance.
    const auto stored = ReadJson(dir / "data/preferences.json")["values"];
    ASSERT_EQ(stored["level"]["int"], 4);
    const std::size_t analytics = AnalyticsLines(dir).size();

    // The press at 1.0 in a 4 second run leaves 3 seconds, enough for a restart report that comes
    // 2 seconds late to reach the log if one were sent.
    WriteText(dir / "keys.jsonl", "{\"at\": 1.0, \"key\": \"R\"}\n");
    for (const char* scene : {"playground", "boids"}) {
        SCOPED_TRACE(scene);
        auto r = RunOrbdance(std::string("--headless --seconds 4 --scene ") + scene + data +
                             " --input-script " + (dir / "keys.jsonl") + " --report " + (dir / "r.json"));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(ReadJson(dir / "r.json")["scene"]["name"], scene);  // R reloaded this scene
        const auto after = ReadJson(dir / "data/preferences.json")["values"];
        for (const char* key : {"level", "counter", "lastStartedLevel"})
            EXPECT_EQ(after[key], stored[key]) << key;
        EXPECT_EQ(AnalyticsLines(dir).size(), analytics);
    }

    // No scene is named here, so the launch has to pick it from the stored level, 4.
    auto next = RunOrbdance("--headless --seconds 1" + data + " --report " + (dir / "r.json"));
    ASSERT_EQ(next.exitCode, 0) << next.output;
    EXPECT_EQ(ReadJson(dir / "r.json")["scene"]["name"], "Level4");
}

}  // namespace
