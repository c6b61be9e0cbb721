/*
 * Writes a WAV file whose length is unknown until the end. The constructor puts down a header for
 * zero frames, Write appends samples and counts frames, and Close goes back to overwrite the
 * header with the real sizes. Both headers have the same 44 bytes, so the samples after them stay
 * intact.
 */
#include "engine/audio/wav_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

void PutLittle(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void WriteWavHeader(std::ofstream& out, int sampleRate, std::uint32_t frames) {
    const std::uint32_t dataBytes = frames * 4;
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
    PutLittle(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLittle(out, 16, 4);
    PutLittle(out, 1, 2);  // PCM
    PutLittle(out, 2, 2);  // stereo
    PutLittle(out, static_cast<std::uint32_t>(sampleRate), 4);
    // Bytes per second, at 4 bytes a frame: 48000 Hz gives 192000.
    PutLittle(out, static_cast<std::uint32_t>(sampleRate) * 4, 4);
    PutLittle(out, 4, 2);
    PutLittle(out, 16, 2);
    out.write("data", 4);
    PutLittle(out, dataBytes, 4);
}

}  // namespace

WavWriter::WavWriter(const std::filesystem::path& file, int sampleRate)
    : out_(file, std::ios::binary | std::ios::trunc), sampleRate_(sampleRate) {
    if (!out_) throw std::runtime_error("cannot write " + file.string());
    WriteWavHeader(out_, sampleRate_, 0);
}

WavWriter::~WavWriter() {
    Close();
}

// Scaling by 32767 keeps both ends in range: 1 becomes 32767 and -1 becomes -32767. Each sample
// takes two bytes, so the 1024-byte buffer fills exactly, after 256 frames.
void WavWriter::Write(const float* samples, int frames) {
    std::array<char, 1024> buffer;
    std::size_t used = 0;
    for (int i = 0; i < 2 * frames; ++i) {
        const float v = std::clamp(samples[i], -1.f, 1.f);
        const auto s = static_cast<std::int16_t>(std::lrint(v * 32767.f));
        buffer[used++] = static_cast<char>(s & 0xFF);
        buffer[used++] = static_cast<char>((s >> 8) & 0xFF);
        if (used == buffer.size()) {
            out_.write(buffer.data(), static_cast<std::streamsize>(used));
            used = 0;
        }
    }
    out_.write(buffer.data(), static_cast<std::streamsize>(used));
    frames_ += static_cast<std::uint32_t>(frames);
}

bool WavWriter::Close() {
    if (closed_) return static_cast<bool>(out_);
    // Set first, so the destructor's call after an explicit Close does not write again. A stream
    // that failed earlier stays failed, so the result covers the Write calls too.
    closed_ = true;
    out_.seekp(0);
    WriteWavHeader(out_, sampleRate_, frames_);
    out_.close();
    return !out_.fail();
}

}  // namespace engine
