#pragma once
// Standard MIDI Files (type 0 or 1, ticks per quarter note) read into one time-ordered list
// of channel messages, so a sequencer can play them on any clock, such as scaled game time.
// System exclusive and meta events other than tempo and end of track are skipped.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class MidiFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MidiMessage {
    std::uint32_t tick = 0;
    std::uint8_t status = 0;  // 0x80..0xEF: kind in the high nibble, channel in the low one
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;

    int channel() const { return status & 0x0F; }
    int kind() const { return status & 0xF0; }
    bool isNoteOn() const { return kind() == 0x90 && data2 > 0; }
    bool isNoteOff() const { return kind() == 0x80 || (kind() == 0x90 && data2 == 0); }
};

struct MidiTempo {
    std::uint32_t tick = 0;
    std::uint32_t microsecondsPerQuarter = 500000;
};

struct MidiSong {
    int format = 0;
    int ticksPerQuarter = 480;
    // Sorted by tick; at one tick note-offs come before everything else and note-ons last,
    // so a note repeated on the same key is not cut by its own predecessor.
    std::vector<MidiMessage> messages;
    std::vector<MidiTempo> tempos;  // in file order; empty means the default 120 bpm
    std::uint32_t lengthTicks = 0;  // the latest end of track

    // Beats per minute of the first tempo (120 when the file sets none).
    double bpm() const;
    double lengthBeats() const { return static_cast<double>(lengthTicks) / ticksPerQuarter; }
};

// Throws MidiFileError naming what is wrong and where.
MidiSong ReadMidiFile(std::span<const std::uint8_t> bytes);
// Songs are a few KiB; a larger file is refused before it is read, like other content.
constexpr std::size_t kMaximumMidiFileBytes = std::size_t{8} << 20;

// Throws MidiFileError also when the file cannot be read: missing, not a regular file (a FIFO,
// a device, a directory) or larger than kMaximumMidiFileBytes.
MidiSong ReadMidiFile(const std::string& path);

}  // namespace engine
