#pragma once
// Streams 16-bit stereo PCM into a WAV file; the header's sizes are written on Close. The
// format's sizes are 32-bit: at kMaximumWavDataBytes of sound the writer stops, keeps what
// it has (a file whose header tells its true length) and reports the run as failed, rather
// than let the sizes wrap and the header claim a few seconds of a file of hours.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/file_write.h"

namespace engine {

// The most sound data whose RIFF size (data + 36 header bytes) still fits 32 bits, in whole
// stereo frames: about 6 h 12 min at 48 kHz.
inline constexpr std::uint64_t kMaximumWavDataBytes = (0xFFFFFFFFull - 36) / 4 * 4;

class WavWriter {
public:
    // Throws std::runtime_error when the file cannot be written. `maximumDataBytes` is for
    // tests; the format allows no more than the default.
    WavWriter(const std::filesystem::path& file, int sampleRate,
              std::uint64_t maximumDataBytes = kMaximumWavDataBytes);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Interleaved stereo floats, clipped to [-1, 1]. Past the size limit nothing more is
    // written and the writer has failed.
    void Write(const float* samples, int frames);
    // Returns false when writing failed (a full disk, the size limit).
    bool Close();
    // Why it failed; empty while all is well.
    const std::string& problem() const { return problem_; }
    std::uint64_t framesWritten() const { return frames_; }

private:
    FileWriter out_;
    std::filesystem::path file_;
    int sampleRate_;
    std::uint64_t maximumFrames_;
    std::uint64_t frames_ = 0;
    std::string problem_;
    bool closed_ = false;
};

}  // namespace engine
