#pragma once
// One General MIDI synthesizer (FluidSynth with a SoundFont): MIDI messages in, stereo
// float samples out. Not thread-safe: one thread plays it.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Synthesizer {
public:
    // Throws std::runtime_error when the SoundFont cannot be loaded.
    Synthesizer(const std::string& soundFont, int sampleRate);
    ~Synthesizer();
    Synthesizer(const Synthesizer&) = delete;
    Synthesizer& operator=(const Synthesizer&) = delete;

    // A channel message (status 0x80..0xEF).
    void Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
    void AllNotesOff();
    // Adds `frames` interleaved stereo samples, times `gain`, to `out`; at gain 0 the voices
    // still play on, unheard.
    void MixInto(float* out, int frames, float gain);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The SoundFont the game plays: $ORBDANCE_SOUNDFONT, else the General MIDI one from the
// system's packages.
std::string DefaultSoundFont();

}  // namespace engine
