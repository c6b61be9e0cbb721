/*
 * Converts interleaved stereo floats to 16-bit little-endian samples and streams them behind a
 * 44-byte header. The constructor writes that header for zero frames to hold its place, Write
 * appends samples, and Close writes it again with the final count. The first failure stays in
 * problem_, which makes later Write calls do nothing and Close return false.
 */
#include "engine/audio/wav_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// Lowest byte first: 48000 (0xBB80) in 4 bytes becomes 80 BB 00 00.
void PutLittle(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string WavHeader(int sampleRate, std::uint64_t frames) {
    const auto dataBytes = static_cast<std::uint32_t>(frames * 4);  // the writer keeps it in range
    std::string out = "RIFF";
    PutLittle(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLittle(out, 16, 4);
    PutLittle(out, 1, 2);  // PCM
    PutLittle(out, 2, 2);  // stereo
    PutLittle(out, static_cast<std::uint32_t>(sampleRate), 4);
    // Bytes per second, at 4 bytes a frame: 192000 for 48 kHz.
    PutLittle(out, static_cast<std::uint32_t>(sampleRate) * 4, 4);
    PutLittle(out, 4, 2);
    PutLittle(out, 16, 2);
    out += "data";
    PutLittle(out, dataBytes, 4);
    return out;
}

}  // namespace

WavWriter::WavWriter(const std::filesystem::path& file, int sampleRate, std::uint64_t maximumDataBytes)
    : file_(file),
      sampleRate_(sampleRate),
      maximumFrames_(std::min(maximumDataBytes, kMaximumWavDataBytes) / 4) {
    if (!out_.Open(file) || !out_.Write(WavHeader(sampleRate_, 0)))
        throw std::runtime_error("cannot write " + file.string() + ": " + out_.problem());
}

WavWriter::~WavWriter() {
    Close();
}

void WavWriter::Write(const float* samples, int frames) {
    if (!problem_.empty() || frames <= 0) return;
    std::uint64_t take = static_cast<std::uint64_t>(frames);
    if (frames_ + take > maximumFrames_) {
        // Keeps the part that still fits: with room for 100 frames, a call with 256 writes 100 and
        // then counts as failed.
        take = maximumFrames_ - frames_;
        problem_ = "the WAV format holds at most 4 GiB of sound (" +
                   std::to_string(maximumFrames_ / static_cast<std::uint64_t>(sampleRate_)) +
                   " s at this rate); the file ends there";
    }
    std::array<char, 4096> buffer;
    std::size_t used = 0;
    for (std::uint64_t i = 0; i < 2 * take; ++i) {
        const float v = std::clamp(samples[i], -1.f, 1.f);
        // Scaling by 32767 keeps both ends in range: 1 gives 32767 and -1 gives -32767.
        const auto s = static_cast<std::int16_t>(std::lrint(v * 32767.f));
        buffer[used++] = static_cast<char>(s & 0xFF);
        buffer[used++] = static_cast<char>((s >> 8) & 0xFF);
        // Samples take 2 bytes and the buffer size is even, so it fills exactly between samples.
        if (used == buffer.size()) {
            out_.Write({buffer.data(), used});
            used = 0;
        }
    }
    out_.Write({buffer.data(), used});
    // Only what reached the file counts, so the header never claims more.
    frames_ = (out_.bytesWritten() - 44) / 4;
    if (!out_.ok() && problem_.empty()) problem_ = out_.problem();
}

bool WavWriter::Close() {
    // A repeated call, such as the destructor's after an explicit Close, only reports the earlier
    // result.
    if (closed_) return problem_.empty();
    closed_ = true;
    if (out_.isOpen()) out_.WriteAt(0, WavHeader(sampleRate_, frames_));
    if (!out_.Close() && problem_.empty()) problem_ = out_.problem();
    return problem_.empty();
}

}  // namespace engine
