// Stored progress under outside trouble: a second process, a full disk, a read-only
// directory and a hang-up. Kills at random moments are in game_kill_test.cpp.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/data_directory_lock.h"
#include "support/run_binary.h"

using testing_support::OrbdanceBinary;
using testing_support::ReadJson;
using testing_support::RunOrbdance;
using testing_support::TempDir;
using testing_support::WriteText;

namespace {

// Stored progress without "lastStartedLevel": the game stores as soon as level 1 starts.
constexpr const char* kStoredBeforeLevelOne =
    R"({"version": 1, "values": {"counter": {"int": 1}, "level": {"int": 1}}})";

int CountOf(const std::string& text, const std::string& fragment) {
    int n = 0;
    for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}

std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

testing_support::RunResult RunShell(const std::string& command) {
    testing_support::RunResult r;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, pipe)) r.output += buf;
    const int status = ::pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

pid_t Spawn(const std::vector<std::string>& args) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>(OrbdanceBinary())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

TEST(StoredProgress, ASecondProcessOnTheDataDirectorySaysSoOnceAndStoresNothing) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "data");
    {
        engine::DataDirectoryLock first(dir.path() / "data");
        ASSERT_TRUE(first.held()) << first.problem();
        EXPECT_FALSE(engine::DataDirectoryLock(dir.path() / "data").held());
        auto second = RunOrbdance("--headless --seconds 2 --data-dir " + (dir / "data"));
        EXPECT_EQ(second.exitCode, 0) << second.output;
        EXPECT_EQ(CountOf(second.output, "is in use (held by another process); this run stores nothing"), 1)
            << second.output;
        EXPECT_EQ(CountOf(second.output, "[error]"), 0) << second.output;
        for (const char* file : {"preferences.json", "analytics.jsonl", "orbdance.log"})
            EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / file)) << file;
    }
    auto alone = RunOrbdance("--headless --seconds 2 --data-dir " + (dir / "data"));
    EXPECT_EQ(alone.exitCode, 0) << alone.output;
    EXPECT_EQ(ReadJson(dir / "data/preferences.json")["values"]["counter"]["int"], 1);
}

// A small file system of its own for the data directory, in a private mount namespace.
// Returns the shell's output, or nothing when this machine cannot mount one.
std::optional<testing_support::RunResult> InSmallDisk(const TempDir& dir, const std::string& script) {
    std::filesystem::create_directories(dir.path() / "data");
    WriteText(dir / "disk.sh",
              "set -e\nD=" + (dir / "data") + "\nmount -t tmpfs -o size=256k tmpfs \"$D\"\n" + script);
    auto probe = RunShell("unshare -m sh -c 'mount -t tmpfs tmpfs " + (dir / "data") + "'");
    if (probe.exitCode != 0) return std::nullopt;
    return RunShell("unshare -m sh " + (dir / "disk.sh"));
}

// Level 1 played for 3 s on the small disk, which holds before.json as the stored progress
// and then suffers `trouble` (a shell line on "$D"); the stored file is copied out to
// after.json, the report goes to r.json, and a failing exit prints "exit=<code>".
std::optional<testing_support::RunResult> PlayOnSmallDisk(const TempDir& dir, const std::string& trouble) {
    WriteText(dir / "before.json", kStoredBeforeLevelOne);
    return InSmallDisk(dir, "cp " + (dir / "before.json") + " \"$D/preferences.json\"\n" + trouble + "\n" +
                                std::string(OrbdanceBinary()) +
                                " --headless --data-dir \"$D\" --seconds 3 --report " + (dir / "r.json") +
                                " || echo exit=$?\ncp \"$D/preferences.json\" " + (dir / "after.json") +
                                "\n");
}

TEST(StoredProgress, AFullDiskPlaysOnWithOneErrorAndKeepsTheLastGoodFile) {
    TempDir dir;
    auto r = PlayOnSmallDisk(dir, "dd if=/dev/zero of=\"$D/fill\" bs=4k 2>/dev/null || true");
    if (!r) GTEST_SKIP() << "cannot mount a small file system here";
    EXPECT_NE(r->output.find("exit=1"), std::string::npos) << r->output;  // the final save failed
    EXPECT_LE(CountOf(r->output, "[error] stored preferences were not saved"), 1) << r->output;
    EXPECT_EQ(CountOf(r->output, "orbdance: progress was not saved"), 1) << r->output;
    EXPECT_EQ(ReadAll(dir / "after.json"), kStoredBeforeLevelOne);
    // It played on, in level 1.
    const auto report = ReadJson(dir / "r.json");
    EXPECT_GE(report["time"].get<double>(), 2.9);
    EXPECT_EQ(report["scene"]["index"], 1);
}

TEST(StoredProgress, AReadOnlyDataDirectoryPlaysOnFromTheStoredProgress) {
    TempDir dir;
    auto r = PlayOnSmallDisk(dir, "mount -o remount,ro \"$D\"");
    if (!r) GTEST_SKIP() << "cannot mount a small file system here";
    EXPECT_EQ(r->output.find("exit="), std::string::npos) << r->output;
    EXPECT_EQ(CountOf(r->output, "is not writable; progress is kept in memory only"), 1) << r->output;
    EXPECT_EQ(CountOf(r->output, "[error]"), 0) << r->output;
    EXPECT_EQ(ReadAll(dir / "after.json"), kStoredBeforeLevelOne);
    EXPECT_EQ(ReadJson(dir / "r.json")["scene"]["index"], 1);
}

TEST(StoredProgress, AHangUpSavesAndExitsLikeATerminate) {
    TempDir dir;
    const pid_t pid = Spawn({"--headless", "--data-dir", dir / "data"});
    ASSERT_GT(pid, 0);
    // Until the log shows the first level started, a hang-up would only end start-up.
    for (int i = 0; i < 200 && !std::filesystem::exists(dir.path() / "data/preferences.json"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::kill(pid, SIGHUP);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(ReadAll(dir / "data/orbdance.log").find("orbdance stopped after"), std::string::npos);
}

}  // namespace
