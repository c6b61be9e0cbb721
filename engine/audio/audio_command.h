#pragma once
// What the game thread tells the audio thread: a MIDI message for one of the two synths, or
// a change of the mix, at a sample of the output stream.
#include <cstdint>

namespace engine {

enum class AudioBus : std::uint8_t { Music, Effects };

struct AudioCommand {
    enum class Kind : std::uint8_t { Midi, AllNotesOff, Pause, Resume, Gains };

    std::int64_t atSample = 0;
    Kind kind = Kind::Midi;
    AudioBus bus = AudioBus::Music;
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    float musicGain = 1.f;  // Gains only
    float effectsGain = 1.f;
};

}  // namespace engine
