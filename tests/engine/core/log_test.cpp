/*
 * Checks that an error repeated without change is folded in the log file into its first line plus
 * a count, while counters and captures still see each call. The test logs 180 frames to a
 * temporary file, closes it and compares the lines that are not information.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/run_binary.h"

namespace engine {
namespace {

// Expects a '[' in each line; without one, substr would throw std::out_of_range.
std::vector<std::string> LogFileLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    // Drop the time stamp: "YYYY-MM-DD HH:MM:SS.mmm [level] text".
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find('[')));
    return lines;
}

TEST(LogRepeats, AFailureRepeatedEveryFrameIsOneLineAndACount) {
    testing_support::TempDir dir;
    Log::SetStderrEnabled(false);
    Log::ResetCounts();
    Log::OpenFile(dir.path() / "game.log");
    LogCapture capture;
    for (int frame = 0; frame < 180; ++frame) {
        Log::Error("unknown component 'Nope'");
        // Frames 0, 60 and 120 give "second 0" to "second 2". These warnings come between the
        // repeats without ending the fold.
        if (frame % 60 == 0) Log::Warning("second {}", frame / 60);  // distinct lines pass
        Log::Info("frame");                                          // information is never folded
    }
    Log::CloseFile();
    Log::SetStderrEnabled(true);
    const auto lines = LogFileLines(dir.path() / "game.log");
    std::vector<std::string> problems;
    for (const auto& l : lines)
        if (l.rfind("[info]", 0) != 0) problems.push_back(l);
    // Of 180 equal errors the first is written at once and the other 179 become the closing count,
    // which is in the file once CloseFile has returned.
    EXPECT_EQ(problems, (std::vector<std::string>{"[error] unknown component 'Nope'", "[warning] second 0",
                                                  "[warning] second 1", "[warning] second 2",
                                                  "[error] 179 more times: unknown component 'Nope'"}));
    EXPECT_EQ(lines.size(), problems.size() + 180);
    // The run report and the tests still see every one.
    EXPECT_EQ(Log::errorCount(), 180);
    EXPECT_EQ(capture.Count(LogLevel::Error), 180);
}

}  // namespace
}  // namespace engine
