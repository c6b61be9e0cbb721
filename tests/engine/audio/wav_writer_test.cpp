// The WAV file's header against the file: its 32-bit sizes must never wrap, and a file cut
// short by the format's limit or a full disk still says how long it really is.
#include "engine/audio/wav_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/file_size_limit.h"
#include "support/run_binary.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::uint32_t Little32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WavWriter, AtTheSizeLimitTheFileStopsWithAnErrorAndItsHeaderTellsTheTruth) {
    // The real limit: the largest whole-frame data whose RIFF size (data + 36) fits 32 bits.
    EXPECT_LE(kMaximumWavDataBytes + 36, 0xFFFFFFFFull);
    EXPECT_GT(kMaximumWavDataBytes + 36 + 4, 0xFFFFFFFFull);
    EXPECT_EQ(kMaximumWavDataBytes % 4, 0u);

    testing_support::TempDir dir;
    const std::vector<float> block(2 * 1000, 0.25f);
    const struct {
        const char* what;
        std::uint64_t limitBytes;   // the writer's size limit
        std::uint64_t fileSizeCap;  // the disk's room for the file; 0: plenty
        std::uint64_t expectFrames;
        const char* problem;
    } cases[] = {
        {"under the limit", 40'000, 0, 5'000, ""},
        {"the format's limit", 10'000, 0, 2'500, "holds at most 4 GiB"},
        {"a full disk", 40'000, 44 + 9'000, 2'250, "File too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir.path() / (std::string(c.what) + ".wav");
        bool closed = false;
        std::string problem;
        {
            WavWriter wav(file, 48000, c.limitBytes);
            std::optional<testing_support::FileSizeLimit> full;
            if (c.fileSizeCap) full.emplace(c.fileSizeCap);
            for (int i = 0; i < 5; ++i) wav.Write(block.data(), 1000);
            full.reset();
            closed = wav.Close();
            problem = wav.problem();
            EXPECT_EQ(wav.framesWritten(), c.expectFrames);
        }
        EXPECT_EQ(closed, std::string(c.problem).empty()) << problem;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        const std::string bytes = Bytes(file);
        ASSERT_GE(bytes.size(), 44u);
        EXPECT_EQ(Little32(bytes, 4), bytes.size() - 8);    // RIFF size
        EXPECT_EQ(Little32(bytes, 40), bytes.size() - 44);  // data size
        EXPECT_EQ(bytes.size() - 44, c.expectFrames * 4);
    }
}

}  // namespace
}  // namespace engine
