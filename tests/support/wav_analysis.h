#pragma once
// Reading the game's WAV renders back and finding what is heard in them, for the sound tests.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testing_support {

struct WavSound {
    int sampleRate = 0;
    std::vector<float> mono;  // the two channels averaged, -1..1
};

// Reads a 16-bit stereo PCM WAV as the game writes it; empty on anything else.
inline WavSound ReadWav(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
    WavSound s;
    auto u32 = [&](std::size_t at) {
        return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
    };
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF") return s;
    s.sampleRate = static_cast<int>(u32(24));
    const std::size_t frames = u32(40) / 4;
    if (44 + frames * 4 > b.size()) return {};
    s.mono.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        auto sample = [&](std::size_t at) {
            return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8)) / 32768.f;
        };
        s.mono[i] = 0.5f * (sample(44 + 4 * i) + sample(46 + 4 * i));
    }
    return s;
}

// Energy in windows of 1 ms.
inline std::vector<double> MillisecondEnergy(const WavSound& s, std::size_t from = 0,
                                             std::size_t to = SIZE_MAX) {
    const std::size_t w = static_cast<std::size_t>(s.sampleRate / 1000);
    std::vector<double> e;
    to = std::min(to, s.mono.size());
    for (std::size_t i = from; i + w <= to; i += w) {
        double sum = 0;
        for (std::size_t k = i; k < i + w; ++k) sum += double(s.mono[k]) * s.mono[k];
        e.push_back(sum);
    }
    return e;
}

// Onsets, in seconds: a millisecond whose energy jumps well above the 20 ms before it and is
// loud against the whole sound; after one, the next `gapSeconds` are skipped.
inline std::vector<double> Onsets(const WavSound& s, double gapSeconds = 0.15) {
    const auto e = MillisecondEnergy(s);
    double peak = 0;
    for (double v : e) peak = std::max(peak, v);
    std::vector<double> found;
    for (std::size_t k = 20; k < e.size();) {
        double before = 0;
        for (std::size_t j = k - 20; j < k; ++j) before += e[j];
        before /= 20;
        if (e[k] > 0.02 * peak && e[k] > 6 * before + 1e-7) {
            found.push_back(static_cast<double>(k) / 1000.0);
            k += static_cast<std::size_t>(gapSeconds * 1000);
        } else {
            ++k;
        }
    }
    return found;
}

inline double PeakAbs(const WavSound& s, double fromSeconds, double toSeconds) {
    double peak = 0;
    const auto a = static_cast<std::size_t>(std::max(0.0, fromSeconds) * s.sampleRate);
    const auto b = std::min(s.mono.size(), static_cast<std::size_t>(toSeconds * s.sampleRate));
    for (std::size_t i = a; i < b; ++i) peak = std::max(peak, double(std::abs(s.mono[i])));
    return peak;
}

}  // namespace testing_support
