/*
 * Drives the orbdance program through its command line and judges it from outside, by exit code,
 * printed output and the JSON files it leaves behind. Three exit codes are told apart: 0 for a run
 * that went through, 1 for validate finding problems in the content, and 2 for a run that is
 * refused, be it for a bad option, an unknown scene, broken content or no display. Tests that
 * write files put them under a TempDir of their own, and reports and dumps are read back once the
 * run that wrote them has returned.
 */
#include <gtest/gtest.h>

#include "support/run_binary.h"
#include "support/test_paths.h"

using testing_support::ReadJson;
using testing_support::RunOrbdance;
using testing_support::TempDir;
using testing_support::WriteText;

namespace {

TEST(CommandLine, HeadlessRunWritesReportAndDump) {
    TempDir dir;
    auto r = RunOrbdance("--headless --frames 30 --data-dir " + (dir / "data") + " --report " +
                         (dir / "r.json") + " --dump " + (dir / "d.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto report = ReadJson(dir / "r.json");
    EXPECT_EQ(report["frames"], 30);
    // No --dt is given, so this pins the default step: 30 frames make 0.5 s, which is 1/60 s a
    // frame. The tolerance is for rounding in the summed time.
    EXPECT_NEAR(report["unscaledTime"].get<double>(), 0.5, 1e-6);
    EXPECT_EQ(report["timeScale"], 1.0);
    EXPECT_EQ(report["scene"]["index"], 1);  // the boot scene hands over to the first level
    EXPECT_EQ(report["scene"]["name"], "Level1");
    EXPECT_EQ(report["errors"], 0) << r.output;
    auto dump = ReadJson(dir / "d.json");
    EXPECT_EQ(dump["scene"]["index"], 1);
    // Fatal on purpose, because the checks below index the first object and an empty array has
    // none.
    ASSERT_FALSE(dump["objects"].empty());
    auto& first = dump["objects"][0];
    for (const char* key : {"name", "active", "layer", "position", "scale", "components", "children"})
        EXPECT_TRUE(first.contains(key)) << key;
    EXPECT_EQ(first["components"][0]["type"], "Transform");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "orbdance.log"));
}

// 1 s at 0.1 s a step must be exactly 10 frames. Ten additions of 0.1 in double end just below 1,
// so a loop that simply summed steps until it reached 1 would run an eleventh.
TEST(CommandLine, SecondsAndStepSetTheRunLength) {
    TempDir dir;
    auto r = RunOrbdance("--headless --seconds 1 --dt 0.1 --data-dir " + (dir / "data") + " --report " +
                         (dir / "r.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(ReadJson(dir / "r.json")["frames"], 10);
}

TEST(CommandLine, WithoutADisplayTheWindowRunSaysSoInOneLineAndHowToRunHeadless) {
    TempDir dir;
    // env -u removes the variables for the child alone, so it does not inherit the desktop session
    // of whoever runs the tests. SDL_VIDEODRIVER goes too, since it could name a driver that needs
    // no display.
    auto r = testing_support::RunOrbdanceWith("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                                              "--frames 1 --data-dir " + (dir / "data"));
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("no display available"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}

// One command line that must be refused. args may hold the placeholders BAD and FILE, which the
// loop turns into real paths; mentions is a piece of the expected message, not the whole of it.
struct UsageCase {
    const char* args;
    const char* mentions;
};

TEST(CommandLine, UsageErrorsExitTwoWithOneLineReason) {
    TempDir dir;
    WriteText(dir / "bad.jsonl", "{\"at\": 1, \"down\": [1, 2]}\n{\"at\": 2, \"jump\": true}\n");
    // A regular file cannot have children, so FILE/sub is a data directory that cannot be created,
    // even for a user with full rights.
    WriteText(dir / "file", "x");
    // Some rows are wrong only together with the base arguments added in the loop, so a change
    // there can change what a row tests. The seed limit is 2^64 - 1: 18446744073709551615 is the
    // largest value that fits in 64 bits, and the row ending in 616 is one above it.
    const UsageCase cases[] = {
        {"--frames x", "--frames"},
        {"--frames 99999999999999999999", "--frames must be a whole number"},
        {"--seconds 1", "excludes"},  // the base arguments give --frames
        {"--dt 0", "--dt"},
        {"--screen 12", "--screen"},
        {"--no-such-option", "no-such-option"},
        {"--input-script /nonexistent/script.jsonl", "/nonexistent/script.jsonl"},
        {"--input-script BAD", "bad.jsonl:2"},
        {"--data-dir FILE/sub", "file/sub"},
        {"--report /nonexistent/dir/r.json", "/nonexistent/dir/r.json"},
        {"--window 540x960", "--window"},  // the base arguments give --headless
        {"--at 1", "--screenshot"},
        {"--screenshot FILE.png --at 1", "excludes"},  // a screenshot run ends itself
        {"--levels 2", "--autoplay"},
        {"--autoplay --levels 0", "--levels"},
        {"--autoplay --input-script BAD", "excludes"},  // one player at a time
        {"--record /nonexistent/dir/s.jsonl", "/nonexistent/dir/s.jsonl"},
        {"--stats /nonexistent/dir/s.jsonl", "/nonexistent/dir/s.jsonl"},
        {"--stats-every 5", "--stats"},
        {"--stats FILE --stats-every 0", "--stats-every must be at least 1"},
        {"--seed -1", "--seed must be a whole number from 0 to 18446744073709551615"},
        {"--seed 18446744073709551616", "--seed must be"},
        {"--seed 12abc", "--seed must be"},
    };
    for (const auto& c : cases) {
        std::string args = c.args;
        // The paths are known only at run time, so they are put in here. Just the first occurrence
        // of each placeholder is replaced, which means a row can use each of them once.
        if (auto p = args.find("BAD"); p != std::string::npos) args.replace(p, 3, dir / "bad.jsonl");
        if (auto p = args.find("FILE"); p != std::string::npos) args.replace(p, 4, dir / "file");
        // A row that brings its own --data-dir keeps it; the others write under the temporary
        // directory.
        if (args.find("--data-dir") == std::string::npos) args += " --data-dir " + (dir / "data");
        // A row that starts with --frames gets only --headless, so its own value is the one
        // judged. The others also get --frames 1: "--seconds 1" becomes "--headless --frames 1
        // --seconds 1" and is refused for the clash.
        auto r = RunOrbdance(
            std::string(args.rfind("--frames", 0) == 0 ? "--headless " : "--headless --frames 1 ") + args);
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.args << "\n" << r.output;
        // Exactly one newline means one finished line, with no usage text or second message after
        // the reason.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << c.args << "\n" << r.output;
    }
}

TEST(CommandLine, HelpAndVersion) {
    auto help = RunOrbdance("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* opt : {"--headless", "--seconds", "--frames", "--dt", "--screen", "--data-dir", "--seed",
                            "--input-script", "--report", "--dump", "--window", "--screenshot", "--at",
                            "--font", "--allow-broken-content", "--stats", "--stats-every", "--gles"})
        EXPECT_NE(help.output.find(opt), std::string::npos) << opt;
    auto version = RunOrbdance("--version");
    EXPECT_EQ(version.exitCode, 0);
    // rfind with start 0 can match only at the very beginning, so this is a prefix test that
    // leaves the version number itself open.
    EXPECT_EQ(version.output.rfind("orbdance ", 0), 0u) << version.output;
}

}  // namespace

namespace {

// Runs on the content directory of the source tree, so an edit there that breaks a validator rule
// fails this test and prints the problem lines.
TEST(ValidateCommand, ShippedContentIsClean) {
    auto r = RunOrbdance(std::string("validate --content ") + testing_support::SourceDir() + "/content");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(ValidateCommand, ReportsOneLinePerProblemAndExitsOne) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "scenes");
    WriteText(
        dir / "build.json",
        R"({"format": "orbdance-build", "version": 1, "scenes": [{"name": "A", "file": "scenes/a.json"}]})");
    WriteText(dir / "project.json", R"({"format": "orbdance-project", "version": 1})");
    // Two separate mistakes in two objects: a string where layer needs an integer, and 'nam' as a
    // key. Both must be reported, so validation may not stop at the first. The reported place is
    // the file followed by the path inside it, with objects counted from 0.
    WriteText(
        dir / "scenes/a.json",
        R"({"format": "orbdance-scene", "version": 1, "objects": [{"name": "A", "layer": "x"}, {"nam": 1}]})");
    auto r = RunOrbdance("validate --content " + dir.path().string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("scenes/a.json:/objects/0/layer: expected an integer"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("scenes/a.json:/objects/1/nam: unknown key 'nam'"), std::string::npos)
        << r.output;
    // A game run refuses to start on it with the same lines...
    const std::string run = "--headless --frames 2 --content " + dir.path().string() + " --data-dir " +
                            (dir / "data") + " --report " + (dir / "r.json");
    // The same problem gives exit code 2 here and 1 from validate: there it is the answer asked
    // for, here it is the reason for not starting.
    auto refused = RunOrbdance(run);
    EXPECT_EQ(refused.exitCode, 2) << refused.output;
    EXPECT_NE(refused.output.find("scenes/a.json:/objects/1/nam: unknown key 'nam'"), std::string::npos)
        << refused.output;
    EXPECT_NE(refused.output.find("--allow-broken-content"), std::string::npos) << refused.output;
    // ...unless told to, when it skips the broken scene with an error logged and plays on.
    auto allowed = RunOrbdance(run + " --allow-broken-content");
    EXPECT_EQ(allowed.exitCode, 0) << allowed.output;
    // The exit code stays 0 although the scene was skipped, so the error count in the report is
    // what gives the broken content away.
    EXPECT_GE(ReadJson(dir / "r.json")["errors"].get<int>(), 1);
}

TEST(CommandLine, SceneOptionPicksByNameOrIndex) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "scenes");
    // Boot comes first and has no objects, so finding Stage in the dump proves that the option was
    // followed and the run did not just start at index 0.
    WriteText(dir / "build.json", R"({"format": "orbdance-build", "version": 1, "scenes": [
        {"name": "Boot", "file": "scenes/boot.json"}, {"name": "playground", "file": "scenes/p.json"}]})");
    WriteText(dir / "project.json", R"({"format": "orbdance-project", "version": 1})");
    WriteText(dir / "scenes/boot.json", R"({"format": "orbdance-scene", "version": 1, "objects": []})");
    WriteText(dir / "scenes/p.json",
              R"({"format": "orbdance-scene", "version": 1, "objects": [{"name": "Stage"}]})");
    // Indices count from 0 in build order, so "1" and "playground" name the same scene and must
    // give the same result.
    for (const char* pick : {"playground", "1"}) {
        auto r = RunOrbdance(std::string("--headless --frames 1 --scene ") + pick + " --content " +
                             dir.path().string() + " --data-dir " + (dir / "data") + " --dump " +
                             (dir / "d.json"));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        auto dump = ReadJson(dir / "d.json");
        EXPECT_EQ(dump["scene"]["name"], "playground");
        EXPECT_EQ(dump["objects"][0]["name"], "Stage");
    }
    auto bad = RunOrbdance("--headless --frames 1 --scene nowhere --content " + dir.path().string() +
                           " --data-dir " + (dir / "data"));
    // A name that is not in the build list is refused and repeated in the output; the run does not
    // fall back to another scene.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("nowhere"), std::string::npos);
}

}  // namespace
