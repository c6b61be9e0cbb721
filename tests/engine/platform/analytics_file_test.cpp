#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/platform/sdk/jsonl_analytics_backend.h"
#include "support/file_size_limit.h"
#include "support/run_binary.h"

namespace engine {
namespace {

using sdk::JsonlAnalyticsBackend;

// A full disk, and a device in the file's place (written to, /dev/full would only say it is
// full; another device would swallow the lines): one warning each with the reason.
TEST(AnalyticsFile, AFullDiskIsOneWarningWithTheReason) {
    testing_support::TempDir dir;
    const struct {
        std::filesystem::path file;
        const char* reason;
    } cases[] = {{dir.path() / "analytics.jsonl", "File too large"}, {"/dev/full", "not a regular file"}};
    for (const auto& c : cases) {
        LogCapture capture;
        {
            testing_support::FileSizeLimit full(64);
            JsonlAnalyticsBackend backend(c.file);
            backend.Initialize();
            backend.Start();
        }
        ASSERT_EQ(capture.Count(LogLevel::Warning), 1) << c.file;
        EXPECT_NE(capture.Texts(LogLevel::Warning)[0].find(c.reason), std::string::npos)
            << capture.Texts(LogLevel::Warning)[0];
    }
}

TEST(AnalyticsFile, RotatesAtItsLimitKeepingOnePreviousFile) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "analytics.jsonl";
    const auto previous = JsonlAnalyticsBackend::PreviousFile(file);
    EXPECT_EQ(previous, dir.path() / "analytics.1.jsonl");
    JsonlAnalyticsBackend backend(file, 1000);
    for (int i = 0; i < 100; ++i)
        backend.AddProgressionEvent(sdk::ProgressionStatus::Start, "level" + std::to_string(i));
    EXPECT_LE(std::filesystem::file_size(file), 1000u);
    EXPECT_LE(std::filesystem::file_size(previous), 1000u);
    // Together with the upper bound this shows that rotation happens close to the limit, between
    // 800 and 1000 bytes, and not early.
    EXPECT_GT(std::filesystem::file_size(previous), 800u);  // it was full
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 2);
    // The newest line is in the current file.
    std::ifstream in(file);
    std::string last;
    // The failed read at the end of the file leaves the loop before the assignment, so the final
    // line is kept.
    for (std::string line; std::getline(in, line);) last = line;
    EXPECT_NE(last.find("level99"), std::string::npos) << last;
}

}  // namespace
}  // namespace engine
