// The progress dots under the level label, read from the dump of real runs: one dot per
// sublevel of the level and one for the finale, each filled as its stretch completes, a
// praise ("Praise" shown) told apart from a blame ("Blame" shown); none in the playground.
#include <gtest/gtest.h>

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

// Per dot of the row, in order: "P" praise, "B" blame, "-" still open; the last is the
// finale's.
std::vector<std::string> DotStates(const nlohmann::json& dump) {
    const nlohmann::json* row = FindObject(dump["objects"], "ProgressDots");
    if (!row) return {"no row"};
    std::vector<std::string> states;
    for (const auto& dot : row->value("children", nlohmann::json::array())) {
        std::string shown;
        for (const auto& mark : dot["children"])
            if (mark["active"].get<bool>()) shown += mark["name"].get<std::string>() == "Praise" ? "P" : "B";
        states.push_back(shown.empty() ? "-" : shown);
    }
    return states;
}

std::vector<std::string> Names(const nlohmann::json& dump) {
    std::vector<std::string> names;
    if (const nlohmann::json* row = FindObject(dump["objects"], "ProgressDots"))
        for (const auto& dot : row->value("children", nlohmann::json::array()))
            names.push_back(dot["name"].get<std::string>());
    return names;
}

// A drag of level 1's first marker (the right hand) at 540x960, seed 3: the first stretch
// earns a praise, the others drift in for a blame.
constexpr const char* kFirstStretchOnly =
    "{\"at\": 1.7, \"down\": [433, 326]}\n{\"at\": 1.8, \"move\": [423, 366]}\n"
    "{\"at\": 1.9, \"move\": [413, 406]}\n{\"at\": 2.0, \"move\": [403, 446]}\n"
    "{\"at\": 2.1, \"move\": [393, 486]}\n{\"at\": 2.2, \"up\": [393, 486]}\n";

TEST(ProgressDotsCommandLine, EachDotFillsAsItsStretchCompletesWithPraiseAndBlameApart) {
    struct Case {
        const char* what;
        std::string args;
        const char* seconds;
        std::vector<std::string> dots;
    };
    TempDir dir;
    WriteText(dir / "first.jsonl", kFirstStretchOnly);
    const std::string autoplay = "--scene Level1 --seed 4 --autoplay";
    const std::string firstOnly = "--scene Level1 --seed 3 --input-script " + (dir / "first.jsonl");
    // Times lie midway between completions (level 1 played by the demo player completes its
    // stretches at about 5, 15 and 25 s and is won at about 37 s).
    const Case cases[] = {
        {"level 1 before any completion", autoplay, "3", {"-", "-", "-", "-"}},
        {"level 1 after the first praise", autoplay, "10", {"P", "-", "-", "-"}},
        {"level 1 after the second", autoplay, "20", {"P", "P", "-", "-"}},
        {"level 1 after the third", autoplay, "31", {"P", "P", "P", "-"}},
        {"level 1 won: the finale's dot", autoplay, "37.8", {"P", "P", "P", "P"}},
        {"level 1, a praise then blames", firstOnly, "26", {"P", "B", "-", "-"}},
        {"level 1, a praise then blames, all done", firstOnly, "40", {"P", "B", "B", "-"}},
        {"level 2's two stretches, left to drift", "--scene Level2 --seed 4", "14", {"B", "-", "-"}},
        {"level 5's four stretches, left to drift",
         "--scene Level5 --seed 4",
         "60",
         {"B", "B", "B", "B", "-"}},
        {"the playground is no level", "--scene playground --seed 4", "2", {}},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string data = dir / ("data" + std::to_string(++run));
        auto r = RunOrbdance("--headless --mute --screen 540x960 " + c.args + " --seconds " + c.seconds +
                             " --data-dir " + data + " --dump " + (dir / "dump.json") + " --report " +
                             (dir / "r.json"));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(ReadJson(dir / "r.json")["errors"], 0) << r.output;
        const nlohmann::json dump = ReadJson(dir / "dump.json");
        EXPECT_EQ(DotStates(dump), c.dots) << r.output;
        if (!c.dots.empty()) {
            EXPECT_EQ(Names(dump).back(), "FinaleDot");
            EXPECT_EQ(Names(dump).front(), "Dot1");
        }
    }
}

}  // namespace
