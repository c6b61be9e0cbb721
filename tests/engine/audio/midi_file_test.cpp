/*
 * Builds small MIDI files byte by byte in memory and checks what ReadMidiFile makes of them: one
 * merged, ordered message list for a good file, a MidiFileError with a telling reason for a broken
 * one. Header and Track both go through Chunk, which takes the length from the body, and File
 * joins the results, so a case is broken only where it sets out to be. The last test reads music
 * from the content directory instead.
 */
#include "engine/audio/midi_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_paths.h"

using namespace engine;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The length goes out big-endian, so a six-byte body is preceded by 00 00 00 06. `id` needs at
// least four characters; only the first four are copied.
Bytes Chunk(const char* id, const Bytes& body) {
    Bytes out(id, id + 4);
    const auto n = static_cast<std::uint32_t>(body.size());
    for (int s : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(n >> s));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// `tracks` is only what the header claims; File does not check it against the chunks it joins,
// which lets a case promise two tracks and hold one. The division is split high byte first: 480
// becomes 01 E0.
Bytes Header(int format, int tracks, int division = 480) {
    return Chunk("MThd",
                 {0, static_cast<std::uint8_t>(format), 0, static_cast<std::uint8_t>(tracks),
                  static_cast<std::uint8_t>(division >> 8), static_cast<std::uint8_t>(division & 0xFF)});
}

Bytes File(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Lengths already written stay as they were, so the last chunk claims more than is left. `by` must
// not exceed the file's size.
Bytes Truncated(Bytes file, std::size_t by) {
    file.erase(file.end() - static_cast<long>(by), file.end());
    return file;
}

const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};

// Pass an empty `end` to leave the track without its end-of-track event.
Bytes Track(Bytes events, const Bytes& end = kEnd) {
    events.insert(events.end(), end.begin(), end.end());
    return Chunk("MTrk", events);
}

// Tempo 100 bpm (600000 us), a note with running status and a note-on of velocity 0 as its
// end, a sysex and a text event that are skipped; a second track with a note at tick 0.
TEST(MidiFile, ReadsTracksIntoOneOrderedListWithRunningStatusAndTempo) {
    // The tempo is 0x0927C0 = 600000 microseconds per quarter note, and 60000000 / 600000 gives
    // 100 bpm.
    const Bytes conductor =
        Track({0x00, 0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0, 0x00, 0xFF, 0x01, 0x02, 'h', 'i'});
    // Delta times carry seven bits a byte: 83 60 is 3 * 128 + 96 = 480, and 81 70 is 128 + 112 =
    // 240, which takes 576 to 816.
    const Bytes notes = Track({0x00, 0xF0, 0x02, 0x7E, 0xF7,  // sysex
                               0x00, 0xC1, 0x21,              // program change: one data byte
                               0x83, 0x60, 0x91, 60,   100,   // tick 480
                               0x60, 64,   90,                // running status, tick 576
                               0x81, 0x70, 60,   0});         // tick 816: velocity 0 ends it
    // The note-off lands on tick 480 too, and from a later track, so merging in file order alone
    // would put it after the note-on.
    const Bytes drums = Track({0x00, 0x99, 36, 120, 0x83, 0x60, 0x89, 36, 0});
    const MidiSong song = ReadMidiFile(File({Header(1, 3), conductor, notes, drums}));
    EXPECT_EQ(song.format, 1);
    EXPECT_EQ(song.ticksPerQuarter, 480);
    EXPECT_DOUBLE_EQ(song.bpm(), 100.0);
    // Four from the notes, program change included, and two from the drums; tempo, text, sysex and
    // end-of-track events are not counted.
    ASSERT_EQ(song.messages.size(), 6u);
    const std::vector<std::uint32_t> ticks = {0, 0, 480, 480, 576, 816};
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(song.messages[i].tick, ticks[i]) << i;
    // At one tick the drum's note-off comes before the new note-on.
    EXPECT_TRUE(song.messages[2].isNoteOff());
    EXPECT_EQ(song.messages[3].status, 0x91);
    EXPECT_EQ(song.messages[4].data1, 64);
    EXPECT_TRUE(song.messages[5].isNoteOff());
    EXPECT_EQ(song.lengthTicks, 816u);
}

TEST(MidiFile, RefusesBrokenFilesWithTheirReason) {
    const Bytes ok = Track({0x00, 0x90, 60, 100});
    struct Case {
        const char* name;
        Bytes file;
        const char* reason;
    };
    // 0xE728 has its top bit set, which marks SMPTE time instead of ticks per quarter note. The
    // long number has four bytes in a row with the continuation bit set.
    const std::vector<Case> cases = {
        {"empty", {}, "end of data"},
        {"not midi", Chunk("RIFF", {0, 0, 0, 0, 0, 0}), "no MThd"},
        {"type 2", File({Header(2, 1), ok}), "type 2"},
        {"smpte", File({Header(0, 1, 0xE728), ok}), "SMPTE"},
        {"no ticks", File({Header(0, 1, 0), ok}), "zero ticks"},
        {"type 0 with two tracks", File({Header(0, 2), ok, ok}), "exactly one track"},
        {"missing track", File({Header(1, 2), ok}), "promises 2 tracks"},
        {"truncated chunk", Truncated(File({Header(0, 1), ok}), 3), "past the end"},
        {"no end of track", File({Header(0, 1), Track({0x00, 0x90, 60, 100}, {})}),
         "without an end-of-track"},
        {"data before status", File({Header(0, 1), Track({0x00, 60, 100})}), "before any status"},
        {"data byte too big", File({Header(0, 1), Track({0x00, 0x90, 0x80, 100})}), "above 127"},
        {"long number", File({Header(0, 1), Track({0xFF, 0xFF, 0xFF, 0xFF, 0x7F})}), "longer than four"},
        {"bad tempo", File({Header(0, 1), Track({0x00, 0xFF, 0x51, 0x02, 0x01, 0x02})}), "three bytes"},
        {"zero tempo", File({Header(0, 1), Track({0x00, 0xFF, 0x51, 0x03, 0, 0, 0})}), "zero microseconds"},
        {"system message", File({Header(0, 1), Track({0x00, 0xF8})}), "system message"},
    };
    for (const auto& c : cases) {
        try {
            ReadMidiFile(c.file);
            ADD_FAILURE() << c.name << " was read";
        } catch (const MidiFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST(MidiFile, TheShippedLevelMusicReads) {
    // The files written by scripts/write_level_music.py: 8 bars in 4/4 at the levels' tempos.
    for (const auto& [file, bpm] : {std::pair{"level1.mid", 120.0}, std::pair{"level2.mid", 110.0}}) {
        const MidiSong song =
            ReadMidiFile(std::string(testing_support::SourceDir()) + "/content/music/" + file);
        // 110 bpm is 545454.54... microseconds per quarter note, which a file can only store as a
        // whole number, hence the tolerance.
        EXPECT_NEAR(song.bpm(), bpm, 0.01) << file;
        EXPECT_DOUBLE_EQ(song.lengthBeats(), 32.0) << file;
        EXPECT_FALSE(song.messages.empty());
    }
}

}  // namespace
