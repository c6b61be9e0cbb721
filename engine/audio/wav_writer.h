#pragma once
// Streams 16-bit stereo PCM into a WAV file; the header's sizes are written on Close.
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace engine {

class WavWriter {
public:
    // Throws std::runtime_error when the file cannot be written.
    WavWriter(const std::filesystem::path& file, int sampleRate);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Interleaved stereo floats, clipped to [-1, 1].
    void Write(const float* samples, int frames);
    // Returns false when writing failed.
    bool Close();

private:
    std::ofstream out_;
    int sampleRate_;
    std::uint32_t frames_ = 0;
    bool closed_ = false;
};

}  // namespace engine
