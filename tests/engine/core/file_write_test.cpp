// The one way out: what the writers refuse without waiting, and that a full disk is a
// problem with its reason and never a half-written document.
#include "engine/core/file_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/file_size_limit.h"
#include "support/run_binary.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int FilesIn(const fs::path& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

// A FIFO with no reader would block an open for writing; a device takes any bytes or none.
TEST(FileWrite, WhatIsNoRegularFileIsRefusedByBothWritersWithoutWaiting) {
    testing_support::TempDir dir;
    const fs::path fifo = dir.path() / "out.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        fs::path file;
        const char* problem;
    } cases[] = {
        {fifo, "not a regular file"},
        {"/dev/full", "not a regular file"},
        {"/dev/null", "not a regular file"},
        {dir.path(), "a directory"},
        {dir.path() / "missing/out.json", "no directory"},
        {"", "no file name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        const auto refused = OutputFileProblem(c.file);
        ASSERT_TRUE(refused);
        EXPECT_NE(refused->find(c.problem), std::string::npos) << *refused;
        const auto whole = WriteWholeFile(c.file, "{}\n");
        ASSERT_TRUE(whole);
        EXPECT_NE(whole->find(c.problem), std::string::npos) << *whole;
        FileWriter stream(c.file);
        EXPECT_FALSE(stream.ok());
        EXPECT_FALSE(stream.Write("x"));
        EXPECT_FALSE(stream.Close());
        EXPECT_NE(stream.problem().find(c.problem), std::string::npos) << stream.problem();
    }
    EXPECT_EQ(FilesIn(dir.path()), 1);  // the FIFO; no temporary left
}

TEST(FileWrite, AWholeFileIsReplacedAtOnceOrNotAtAll) {
    testing_support::TempDir dir;
    const fs::path file = dir.path() / "report.json";
    ASSERT_FALSE(WriteWholeFile(file, "old\n"));
    ASSERT_FALSE(WriteWholeFile(file, "new\n"));
    EXPECT_EQ(Text(file), "new\n");
    {
        testing_support::FileSizeLimit full(1024);
        const auto problem = WriteWholeFile(file, std::string(4096, 'x'));
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find("File too large"), std::string::npos) << *problem;
    }
    EXPECT_EQ(Text(file), "new\n");
    EXPECT_EQ(FilesIn(dir.path()), 1);
}

TEST(FileWrite, AStreamKeepsWhatWasWrittenAndReportsTheFirstFailure) {
    testing_support::TempDir dir;
    const fs::path file = dir.path() / "stats.jsonl";
    std::ofstream(file) << "an older run's lines, truncated at open\n";
    FileWriter out(file);
    ASSERT_TRUE(out.ok()) << out.problem();
    {
        testing_support::FileSizeLimit full(1000);
        EXPECT_TRUE(out.Write(std::string(600, 'a')));
        EXPECT_FALSE(out.Write(std::string(600, 'b')));
        EXPECT_FALSE(out.Write("c"));  // nothing more after the first failure
    }
    EXPECT_NE(out.problem().find("cannot write: File too large"), std::string::npos) << out.problem();
    EXPECT_TRUE(out.WriteAt(0, "HEAD"));  // a header over written bytes still goes in
    EXPECT_FALSE(out.Close());
    const std::string text = Text(file);
    EXPECT_EQ(text.substr(0, 600), "HEAD" + std::string(596, 'a'));
    EXPECT_EQ(text.find('c'), std::string::npos);
    EXPECT_EQ(out.bytesWritten(), text.size());  // what a header may count on
}

}  // namespace
}  // namespace engine
