// libFuzzer target for the MIDI file reader: any bytes either read into a song whose
// messages are ordered and valid, or are refused with MidiFileError; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/audio/midi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const engine::MidiSong song = engine::ReadMidiFile(std::span<const std::uint8_t>(data, size));
        std::uint32_t tick = 0;
        for (const auto& m : song.messages) {
            if (m.tick < tick || m.status < 0x80 || m.status >= 0xF0 || m.data1 > 127 || m.data2 > 127)
                std::abort();
            tick = m.tick;
        }
        if (song.ticksPerQuarter <= 0) std::abort();
    } catch (const engine::MidiFileError&) {
    }
    return 0;
}
