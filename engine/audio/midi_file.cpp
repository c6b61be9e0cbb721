/*
 * Parses a Standard MIDI File into one MidiSong, its tracks merged into a single list ordered by
 * tick. The header is checked first, then each track chunk is read through its own bounds-checked
 * reader and appended to the shared song, and finally messages and tempos are sorted. Malformed
 * input throws MidiFileError, so a caller never receives a half-read song. The overload taking a
 * path loads the bytes and puts the path in front of parse errors.
 */
#include "engine/audio/midi_file.h"

#include <algorithm>

#include "engine/core/file_read.h"

namespace engine {

namespace {

// Far beyond any song; they keep a hostile file from asking for gigabytes.
constexpr std::size_t kMidiMaxTracks = 256;
// Counted over the whole song, not per track.
constexpr std::size_t kMidiMaxMessages = 1u << 20;
// Low enough that an accepted tick fits the 32-bit fields it is cast to.
constexpr std::uint64_t kMidiMaxTick = 1ull << 31;

// A forward cursor over bytes it does not own, so they must outlive it. `base` is where the span
// begins in the file, which lets errors inside a chunk report file offsets.
class MidiByteReader {
public:
    MidiByteReader(std::span<const std::uint8_t> bytes, std::size_t base) : bytes_(bytes), base_(base) {}

    bool done() const { return pos_ >= bytes_.size(); }
    std::size_t offset() const { return base_ + pos_; }

    std::uint8_t Byte() {
        if (done()) Fail("unexpected end of data");
        return bytes_[pos_++];
    }
    std::uint8_t Peek() {
        if (done()) Fail("unexpected end of data");
        return bytes_[pos_];
    }
    // Big-endian, for counts up to four: bytes 01 E0 give 480.
    std::uint32_t Big(int count) {
        std::uint32_t v = 0;
        for (int i = 0; i < count; ++i) v = (v << 8) | Byte();
        return v;
    }
    // A variable-length quantity: at most four bytes of seven bits.
    std::uint32_t Vlq() {
        // The high bit means another byte follows. For 83 60, the first byte leaves 3, then 3 *
        // 128 + 96 = 480. The largest result is 0x0FFFFFFF.
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t b = Byte();
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80)) return v;
        }
        Fail("a variable-length number is longer than four bytes");
    }
    std::span<const std::uint8_t> Take(std::size_t count) {
        // Compared with what remains, since pos_ + count could overflow; pos_ never passes the
        // size, so the subtraction cannot wrap.
        if (count > bytes_.size() - pos_) Fail("a length runs past the end of its chunk");
        auto part = bytes_.subspan(pos_, count);
        pos_ += count;
        return part;
    }
    [[noreturn]] void Fail(const std::string& why) const {
        throw MidiFileError("at byte " + std::to_string(offset()) + ": " + why);
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t base_;
    std::size_t pos_ = 0;
};

// Meaningful for channel messages only: program change and channel pressure carry one data byte,
// the others two.
int MidiDataBytes(std::uint8_t status) {
    const int kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// At one tick, note-offs go first so a repeated key ends before it restarts, and note-ons go last
// so program and controller changes already apply to them.
int MidiOrderAtTick(const MidiMessage& m) {
    return m.isNoteOff() ? 0 : m.isNoteOn() ? 2 : 1;
}

// Appends one track to the song. Ticks start from 0 for each track because the tracks play
// together, and ReadMidiFile interleaves them afterwards by sorting.
void ReadMidiTrack(MidiByteReader in, MidiSong& song) {
    std::uint64_t tick = 0;
    // The last channel status, reused when an event omits its own; 0 means none, as a real status
    // is at least 0x80.
    std::uint8_t running = 0;
    while (!in.done()) {
        tick += in.Vlq();
        if (tick > kMidiMaxTick) in.Fail("the track is longer than any song");
        std::uint8_t status = in.Peek();
        // A clear high bit marks a data byte, which is only peeked at so it can be read below as
        // data1. After 90 3C 40, an event 3E 40 is another note-on, for key 3E.
        if (status < 0x80) {
            if (!running) in.Fail("a data byte comes before any status byte");
            status = running;
        } else {
            in.Byte();
        }
        if (status == 0xFF) {
            running = 0;
            const std::uint8_t type = in.Byte();
            // The length comes with the event, so types not handled below are skipped whole.
            const auto data = in.Take(in.Vlq());
            if (type == 0x51) {
                if (data.size() != 3) in.Fail("a tempo event must have three bytes");
                // Bytes 07 A1 20 make 500000 microseconds per beat, which is 120 beats a minute.
                const std::uint32_t us = (data[0] << 16) | (data[1] << 8) | data[2];
                // bpm() divides by this value.
                if (us == 0) in.Fail("a tempo of zero microseconds per beat");
                song.tempos.push_back({static_cast<std::uint32_t>(tick), us});
            } else if (type == 0x2F) {
                // The longest track sets the song's length. Bytes after the end-of-track event are
                // ignored.
                song.lengthTicks = std::max(song.lengthTicks, static_cast<std::uint32_t>(tick));
                return;
            }
            continue;
        }
        // System exclusive data is skipped by its length and, like a meta event, cancels running
        // status.
        if (status == 0xF0 || status == 0xF7) {
            running = 0;
            in.Take(in.Vlq());
            continue;
        }
        if (status >= 0xF0) in.Fail("a system message is not allowed in a file");
        running = status;
        MidiMessage m{static_cast<std::uint32_t>(tick), status, 0, 0};
        m.data1 = in.Byte();
        if (MidiDataBytes(status) == 2) m.data2 = in.Byte();
        // The OR tests both high bits at once; data2 is still 0 for one-byte messages.
        if ((m.data1 | m.data2) & 0x80) in.Fail("a data byte above 127");
        if (song.messages.size() >= kMidiMaxMessages) in.Fail("too many events");
        song.messages.push_back(m);
    }
    in.Fail("a track ends without an end-of-track event");
}

}  // namespace

// The earliest tempo only; later changes are not reflected. Without any, MIDI's default of 500000
// microseconds gives 120.
double MidiSong::bpm() const {
    const double us = tempos.empty() ? 500000.0 : tempos.front().microsecondsPerQuarter;
    return 60e6 / us;
}

MidiSong ReadMidiFile(std::span<const std::uint8_t> bytes) {
    MidiByteReader file(bytes, 0);
    MidiSong song;
    auto chunk = [&](std::uint32_t& id) {
        id = file.Big(4);
        const std::uint32_t length = file.Big(4);
        // Taken before the body is consumed, so it is the offset of the body's first byte. Take
        // then moves `file` past the whole chunk, however much of it its reader uses.
        const std::size_t at = file.offset();
        return MidiByteReader(file.Take(length), at);
    };
    std::uint32_t id = 0;
    MidiByteReader header = chunk(id);
    if (id != 0x4D546864) throw MidiFileError("not a Standard MIDI File (no MThd header)");
    song.format = static_cast<int>(header.Big(2));
    const std::uint32_t tracks = header.Big(2);
    const std::uint32_t division = header.Big(2);
    if (song.format > 1)
        throw MidiFileError("MIDI file type " + std::to_string(song.format) + " is not played; use 0 or 1");
    if (division & 0x8000)
        throw MidiFileError("SMPTE time division is not supported; use ticks per quarter note");
    if (division == 0) throw MidiFileError("zero ticks per quarter note");
    if (tracks == 0 || tracks > kMidiMaxTracks)
        throw MidiFileError("a MIDI file needs 1 to 256 tracks, not " + std::to_string(tracks));
    if (song.format == 0 && tracks != 1) throw MidiFileError("a type 0 MIDI file has exactly one track");
    song.ticksPerQuarter = static_cast<int>(division);
    std::uint32_t read = 0;
    // Only track chunks count towards the promised number; anything after the last of them is not
    // looked at.
    while (read < tracks) {
        if (file.done())
            throw MidiFileError("the header promises " + std::to_string(tracks) + " tracks, the file has " +
                                std::to_string(read));
        MidiByteReader body = chunk(id);
        if (id != 0x4D54726B) continue;  // unknown chunks are skipped, as the format asks
        ReadMidiTrack(body, song);
        ++read;
    }
    // Stability matters: messages equal in tick and rank keep their track and file order, so a
    // controller sequence at one tick is not shuffled.
    std::stable_sort(song.messages.begin(), song.messages.end(),
                     [](const MidiMessage& a, const MidiMessage& b) {
                         if (a.tick != b.tick) return a.tick < b.tick;
                         return MidiOrderAtTick(a) < MidiOrderAtTick(b);
                     });
    std::stable_sort(song.tempos.begin(), song.tempos.end(),
                     [](const MidiTempo& a, const MidiTempo& b) { return a.tick < b.tick; });
    return song;
}

// The size limit is applied while reading the file. The parser views the loaded bytes in place and
// copies values out, so the song does not depend on `read`.
MidiSong ReadMidiFile(const std::string& path) {
    FileReadResult read = ReadRegularFile(path, kMaximumMidiFileBytes);
    if (read.status != FileReadStatus::Ok)
        throw MidiFileError(
            "cannot read " + path + ": " +
            (read.status == FileReadStatus::Missing ? std::string("no such file") : read.problem));
    try {
        return ReadMidiFile(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(read.bytes.data()), read.bytes.size()));
    } catch (const MidiFileError& e) {
        throw MidiFileError(path + ": " + e.what());
    }
}

}  // namespace engine
