// Every file the game writes, pointed at what is no regular file or at a disk that fills
// up: one line naming the file and exit code 2, never a wait, never a quiet success.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/run_binary.h"

using namespace testing_support;

namespace {

namespace fs = std::filesystem;

std::string OutputFileText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const char* const kOutputs[] = {"--report", "--dump", "--stats", "--record", "--audio-out", "--screenshot"};

std::string OutputArgs(const std::string& option, const std::string& file) {
    return option + " " + file + (option == "--screenshot" ? " --at 0.1" : " --frames 5");
}

// A run that would wait is killed and fails here with 137.
RunResult RunHeadless(const std::string& args, const std::string& prefix = "timeout -s KILL 20") {
    return RunOrbdanceWith(prefix, "--headless --scene Level1 " + args);
}

TEST(OutputFiles, AFifoOrADeviceInAnOutputsPlaceIsOneLineAndExitTwo) {
    TempDir dir;
    const fs::path fifo = dir.path() / "out.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const char* option : kOutputs)
        for (const std::string& target :
             {fifo.string(), std::string("/dev/full"), std::string("/dev/null")}) {
            SCOPED_TRACE(std::string(option) + " " + target);
            const auto r = RunHeadless(OutputArgs(option, target) + " --data-dir " + (dir / "data"));
            EXPECT_EQ(r.exitCode, 2) << r.output;
            EXPECT_NE(r.output.find("cannot write " + target + ": not a regular file"), std::string::npos)
                << r.output;
            EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        }
}

// The disk fills up during the run (a file size limit stands in for it): the run ends, and
// its last line and exit code say which file could not be written. The old report is kept.
TEST(OutputFiles, AWriteThatFailsAtTheEndOfTheRunIsItsLastLineAndExitTwo) {
    TempDir dir;
    WriteText(dir / "dump.json", "the previous dump\n");
    // 64 blocks of 512 bytes: the log and the stored progress fit, a level's dump does not.
    const auto r = RunHeadless("--dump " + (dir / "dump.json") + " --frames 5 --data-dir " + (dir / "data"),
                               "trap '' XFSZ; ulimit -f 64; exec");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(
        r.output.find("orbdance: cannot write " + (dir / "dump.json") + ": cannot write: File too large"),
        std::string::npos)
        << r.output;
    EXPECT_EQ(OutputFileText(dir / "dump.json"), "the previous dump\n");
}

}  // namespace
