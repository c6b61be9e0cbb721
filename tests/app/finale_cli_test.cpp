// The level-1 session shipped in content/input_scripts/ through the real binary: from boot
// through every sublevel and the tap finale to the victory screen, whose button loads level 2.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/dump_objects.h"
#include "support/run_binary.h"
#include "support/test_paths.h"

using testing_support::FindObject;
using testing_support::ReadJson;
using testing_support::RunOrbdance;
using testing_support::TempDir;

namespace {

std::string SessionScript() {
    return std::string(testing_support::SourceDir()) + "/content/input_scripts/level1_victory.jsonl";
}

std::string SessionArgs(const TempDir& dir) {
    return "--headless --seed 7 --screen 540x960 --data-dir " + (dir / "data") + " --input-script " +
           SessionScript() + " --report " + (dir / "r.json");
}

// The number after `key` in the first log line holding `line`, or NaN.
double Logged(const std::string& output, const std::string& line, const std::string& key) {
    const auto at = output.find(line);
    if (at == std::string::npos) return std::nan("");
    const std::string rest = output.substr(at, output.find('\n', at) - at);
    std::smatch m;
    if (!std::regex_search(rest, m, std::regex(key + " ([0-9.]+)"))) return std::nan("");
    return std::stod(m[1]);
}

// Frame of the tenth tap: the script's last press before the victory button's.
int TenthTapFrame() {
    std::ifstream in(SessionScript());
    std::vector<double> downs;
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        if (j.contains("down")) downs.push_back(j["at"]);
    }
    // The first frame at or after the time, 60 frames a second, the first frame being 1.
    return static_cast<int>(std::ceil(downs.at(downs.size() - 2) * 60 - 1e-6));
}

int CountProgression(const std::string& file, const std::string& status, const std::string& text) {
    std::ifstream in(file);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        auto l = nlohmann::json::parse(line);
        n += l["call"] == "progression" && l["args"]["status"] == status && l["args"]["progression"] == text;
    }
    return n;
}

const nlohmann::json& ComponentFields(const nlohmann::json& object, const std::string& type) {
    for (auto& c : object["components"])
        if (c["type"] == type) return c["fields"];
    throw std::runtime_error("no " + type);
}

TEST(FinaleCommandLine, TheLevelOneSessionWinsOnTheDesignedTimelineAndTheButtonLoadsLevelTwo) {
    TempDir dir;
    auto r = RunOrbdance(SessionArgs(dir) + " --seconds 40");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto report = ReadJson(dir / "r.json");
    EXPECT_EQ(report["errors"], 0) << r.output;
    EXPECT_EQ(report["scene"]["name"], "Level2");

    // In order: the three sublevels, the finale, the win, the report of level 1, level 2.
    std::size_t at = 0;
    for (const std::string line :
         {"Sublevel 1 of 3 completed (praise)", "Sublevel 2 of 3 completed (praise)",
          "Sublevel 3 of 3 completed (praise)", "All sublevels completed", "Finale starts",
          "Party camera live", "Tap demolition: victory", "Level won", "Vantrel Analytics_LevelComplete_1",
          "Vantrel Analytics_LevelStarted_2"}) {
        const auto next = r.output.find(line, at);
        ASSERT_NE(next, std::string::npos) << line << "\n" << r.output;
        at = next;
    }

    // The delays as level 1 sets them, wherever its parts and prefabs keep them.
    const auto expanded =
        RunOrbdance("expand Level1 --content " + std::string(testing_support::SourceDir()) + "/content");
    ASSERT_EQ(expanded.exitCode, 0) << expanded.output;
    const auto level = nlohmann::json::parse(expanded.output);
    const nlohmann::json* fatGuy = FindObject(level["objects"], "FatGuy");
    ASSERT_TRUE(fatGuy);
    const float lastDelay = ComponentFields(*fatGuy, "SubLevelsConstructor")["lastSublevelDelayInSec"];
    const float preFinish = ComponentFields(*fatGuy, "LastChallengeParty")["PreFinishDelay"];
    // The completion line comes 1.5 s after the approach; the party lastSublevelDelayInSec later.
    const double completed = Logged(r.output, "All sublevels completed", "game time");
    const double party = Logged(r.output, "Finale starts", "game time");
    const double camera = Logged(r.output, "Party camera live", "game time");
    EXPECT_NEAR(party - completed, lastDelay, 1.0 / 60 + 1e-3);
    EXPECT_NEAR(camera - party, preFinish, 1.0 / 60 + 1e-3);
    // Ten taps of 10: the victory on the frame after the tenth, the win 2000 ms of game time later.
    const int victoryFrame = static_cast<int>(Logged(r.output, "Tap demolition: victory", "frame"));
    EXPECT_EQ(victoryFrame, TenthTapFrame() + 1);
    EXPECT_NEAR(
        Logged(r.output, "Level won", "game time") - Logged(r.output, "Tap demolition: victory", "game time"),
        2.0, 0.25 / 60 + 1e-3);

    EXPECT_EQ(CountProgression(dir / "data/analytics.jsonl", "complete", "Vantrel Analytics_LevelComplete_1"),
              1);
    EXPECT_EQ(CountProgression(dir / "data/analytics.jsonl", "start", "Vantrel Analytics_LevelStarted_2"), 1);
    const auto prefs = ReadJson(dir / "data/preferences.json");
    EXPECT_EQ(prefs["values"]["level"]["int"], 2);
    EXPECT_EQ(prefs["values"]["counter"]["int"], 2);

    // Stopped on the frames around the victory and the win: the quarter speed, the hidden
    // widgets, then the victory screen.
    struct Stop {
        int frame;
        bool quarterSpeed, widgetsShown, victoryScreen;
    };
    const int wonFrame = static_cast<int>(Logged(r.output, "Level won", "frame"));
    for (Stop s : {Stop{victoryFrame - 1, false, true, false}, Stop{victoryFrame, true, false, false},
                   Stop{wonFrame, true, false, true}}) {
        SCOPED_TRACE(s.frame);
        TempDir stop;
        auto run = RunOrbdance(SessionArgs(stop) + " --frames " + std::to_string(s.frame) + " --dump " +
                               (stop / "d.json"));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(ReadJson(stop / "r.json")["timeScale"].get<double>() == 0.25, s.quarterSpeed);
        const auto dump = ReadJson(stop / "d.json");
        for (const char* widget : {"TwerkBar", "TapPowerBar", "TwerkWinLine"})
            EXPECT_EQ((*FindObject(dump["objects"], widget))["active"], s.widgetsShown) << widget;
        EXPECT_EQ((*FindObject(dump["objects"], "VictoryScreen"))["active"], s.victoryScreen);
    }
}

}  // namespace
