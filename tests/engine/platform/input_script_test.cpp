/*
 * Pins down three stages of scripted input: turning text with one JSON object per line into an
 * ordered list of events, reading that text from disk, and handing the events out frame by frame.
 * The parse tests are table driven, with one table of accepted lines and one of rejected scripts
 * whose errors must give file, line and reason. The player tests pass parsed text to a player,
 * call Due with a frame number and a time, and record which lines come back. An event runs on one
 * of two clocks, seconds or frame number, and the order of lines in the file outranks both. Key
 * names are tested separately, since scripts spell keys by name.
 */
#include "engine/platform/input_script.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/key_code.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Kind = InputScriptEvent::Kind;

// Ends each line with a newline, the last one included. Item n of the list is therefore line n of
// the script, which the expected line numbers in the tests rely on.
std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (const auto line : lines) text.append(line).append("\n");
    return text;
}

// The event expected from a text that holds one object. Whatever the line leaves out must come
// back as zero or None, so those values are filled in and checked too: a key row expects x and y
// to be 0.
struct GoodLine {
    std::string text;
    Kind kind;
    // Tells which clock the event runs on, true for frame and false for at. The other clock reads
    // 0, which is also a legal time, so the flag is what separates the two.
    bool byFrame;
    double at;
    long long frame;
    float x, y;
    KeyCode key;
};

// Comparisons are exact, for doubles and floats too, so a number must parse to the same value as
// the C++ literal: 1e-3 has to equal 0.001. The frame 9000000000 does not fit in 32 bits, a
// negative coordinate passes through unclamped, and a byte order mark or white space around the
// object is skipped.
TEST(InputScriptParse, GoodLines) {
    const GoodLine cases[] = {
        {R"({"at": 1.25, "down": [540, 800]})", Kind::Down, false, 1.25, 0, 540, 800, KeyCode::None},
        {R"({"at": 1.3, "move": [600.5, 820.25]})", Kind::Move, false, 1.3, 0, 600.5f, 820.25f,
         KeyCode::None},
        {R"({"at": 0, "up": [0, 0]})", Kind::Up, false, 0, 0, 0, 0, KeyCode::None},
        {R"({"at": 2.0, "key": "R"})", Kind::Key, false, 2.0, 0, 0, 0, KeyCode::R},
        {R"({"frame": 1, "key": "r"})", Kind::Key, true, 0, 1, 0, 0, KeyCode::R},
        {R"({"frame": 0, "down": [-5, 2000]})", Kind::Down, true, 0, 0, -5, 2000, KeyCode::None},
        {R"({"frame": 9000000000, "up": [1, 2]})", Kind::Up, true, 0, 9000000000LL, 1, 2, KeyCode::None},
        {R"({"key": "space", "at": 3})", Kind::Key, false, 3, 0, 0, 0, KeyCode::Space},  // any field order
        {R"({"at": 1, "key": "ESCAPE"})", Kind::Key, false, 1, 0, 0, 0, KeyCode::Escape},
        {R"({"at": 1, "key": "Return"})", Kind::Key, false, 1, 0, 0, 0, KeyCode::Return},
        {R"({"at": 1, "key": "tab"})", Kind::Key, false, 1, 0, 0, 0, KeyCode::Tab},
        {R"({"at": 1, "key": "BackSpace"})", Kind::Key, false, 1, 0, 0, 0, KeyCode::Backspace},
        {R"({"at": 1, "key": "0"})", Kind::Key, false, 1, 0, 0, 0, KeyCode::Alpha0},
        {R"({"at": 1, "key": "9"})", Kind::Key, false, 1, 0, 0, 0, KeyCode::Alpha9},
        {R"({"at": 1, "key": "Up"})", Kind::Key, false, 1, 0, 0, 0, KeyCode::UpArrow},
        {R"({"at": 1, "key": "down"})", Kind::Key, false, 1, 0, 0, 0, KeyCode::DownArrow},
        {R"({"at": 1, "key": "LEFT"})", Kind::Key, false, 1, 0, 0, 0, KeyCode::LeftArrow},
        {R"({"at": 1, "key": "Right"})", Kind::Key, false, 1, 0, 0, 0, KeyCode::RightArrow},
        {R"({"at": 1, "key": "f1"})", Kind::Key, false, 1, 0, 0, 0, KeyCode::F1},
        {R"({"at": 1, "key": "F12"})", Kind::Key, false, 1, 0, 0, 0, KeyCode::F12},
        {"  \t{\"at\": 1e-3, \"key\": \"Z\"}  \r", Kind::Key, false, 0.001, 0, 0, 0, KeyCode::Z},
        {"\xEF\xBB\xBF{\"at\": 1, \"key\": \"A\"}", Kind::Key, false, 1, 0, 0, 0, KeyCode::A},  // BOM
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const InputScript script = InputScript::Parse(c.text, "script.jsonl");
        // Stops the test here on a wrong count, because the next line indexes the first event.
        ASSERT_EQ(script.events.size(), 1u);
        const InputScriptEvent& e = script.events[0];
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.byFrame, c.byFrame);
        EXPECT_EQ(e.at, c.at);
        EXPECT_EQ(e.frame, c.frame);
        EXPECT_EQ(e.x, c.x);
        EXPECT_EQ(e.y, c.y);
        EXPECT_EQ(e.key, c.key);
        EXPECT_EQ(e.line, 1);
    }
}

TEST(InputScriptParse, KeepsFileOrderAndCountsBlankLines) {
    const std::string text =
        "\n"
        "{\"at\": 0.5, \"down\": [1, 2]}\r\n"
        "   \r\n"
        "{\"frame\": 30, \"key\": \"A\"}\n"
        "{\"at\": 0.5, \"move\": [3, 4]}\n"  // same time as line 2 is fine
        "{\"at\": 0.1e1, \"up\": [3, 4]}\n"
        "{\"frame\": 30, \"key\": \"B\"}";  // no final newline
    const InputScript script = InputScript::Parse(text, "s");
    ASSERT_EQ(script.events.size(), 5u);
    const int lines[] = {2, 4, 5, 6, 7};
    const Kind kinds[] = {Kind::Down, Kind::Key, Kind::Move, Kind::Up, Kind::Key};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(script.events[i].line, lines[i]);
        EXPECT_EQ(script.events[i].kind, kinds[i]);
    }
    EXPECT_EQ(script.events[1].key, KeyCode::A);
    // The script spells this time 0.1e1, so the exponent must be applied.
    EXPECT_EQ(script.events[3].at, 1.0);
    EXPECT_EQ(script.events[4].key, KeyCode::B);

    // A script without events is valid, whether the text is empty or only white space.
    EXPECT_TRUE(InputScript::Parse("", "s").events.empty());
    EXPECT_TRUE(InputScript::Parse("\n \n\t\n", "s").events.empty());
}

struct BadScript {
    const char* name;
    std::string text;
    // Counted from 1 with blank lines included. In "bad line after blanks" the good line is 1, the
    // two blank ones are 2 and 3, and the error is on 4.
    int line;
    std::string reason;  // must appear in the message after "<file>:<line>: "
};

TEST(InputScriptParse, BadLinesNameFileLineAndReason) {
    // Its time is 0, so it can stand before a later line, or before a copy of itself, without
    // causing an order error of its own.
    const std::string ok = R"({"at": 0, "key": "A"})";
    // The NUL row passes an explicit length, because a string made from the bare literal would end
    // at the NUL. The object before it is 21 characters long, hence column 22. Field names are
    // matched by exact case, unlike key names, which is why "At" is an unknown field.
    const BadScript cases[] = {
        {"unclosed", R"({"at": 1, "down": [1, 2])", 1, "malformed JSON"},
        {"trailing garbage", R"({"at": 1, "key": "A"} x)", 1, "malformed JSON"},
        {"two objects", R"({"at": 1, "key": "A"}{"at": 2, "key": "B"})", 1, "malformed JSON"},
        {"comment", R"({"at": 1, "key": "A"} // press A)", 1, "malformed JSON"},
        {"number overflow", R"({"at": 1e400, "key": "A"})", 1, "malformed JSON"},
        {"array line", "[1, 2]", 1, "expected a JSON object"},
        {"string line", "\"down\"", 1, "expected a JSON object"},
        {"unknown field", R"({"at": 1, "key": "A", "speed": 2})", 1, "unknown field \"speed\""},
        {"typo in action", R"({"at": 1, "dwon": [1, 2]})", 1, "unknown field \"dwon\""},
        {"typo in time", R"({"time": 1, "down": [1, 2]})", 1, "unknown field \"time\""},
        {"wrong case field", R"({"At": 1, "down": [1, 2]})", 1, "unknown field \"At\""},
        {"duplicate time", R"({"at": 1, "at": 2, "key": "A"})", 1, "duplicate field \"at\""},
        {"duplicate action", R"({"at": 1, "down": [1, 2], "down": [3, 4]})", 1, "duplicate field \"down\""},
        {"empty object", "{}", 1, "exactly one of \"at\" or \"frame\""},
        {"no time", R"({"down": [1, 2]})", 1, "exactly one of \"at\" or \"frame\""},
        {"both times", R"({"at": 1, "frame": 2, "key": "A"})", 1, "exactly one of \"at\" or \"frame\""},
        {"no action", R"({"at": 1})", 1, "exactly one of \"down\", \"move\", \"up\", \"key\" or \"window\""},
        {"unknown window event", R"({"at": 1, "window": "close"})", 1, "\"window\" must be one of"},
        {"window event not a name", R"({"at": 1, "window": 3})", 1, "\"window\" must be one of"},
        {"two actions", R"({"at": 1, "down": [1, 2], "up": [1, 2]})", 1, "exactly one of \"down\""},
        {"negative at", R"({"at": -0.5, "key": "A"})", 1, "\"at\" must be"},
        {"at as string", R"({"at": "1", "key": "A"})", 1, "\"at\" must be"},
        {"at as bool", R"({"at": true, "key": "A"})", 1, "\"at\" must be"},
        {"at as null", R"({"at": null, "key": "A"})", 1, "\"at\" must be"},
        {"negative frame", R"({"frame": -1, "key": "A"})", 1, "\"frame\" must be a non-negative integer"},
        {"fractional frame", R"({"frame": 1.5, "key": "A"})", 1, "\"frame\" must be a non-negative integer"},
        {"frame written as float", R"({"frame": 2.0, "key": "A"})", 1, "\"frame\" must be"},
        {"frame as string", R"({"frame": "2", "key": "A"})", 1, "\"frame\" must be"},
        {"frame too big", R"({"frame": 18446744073709551615, "key": "A"})", 1, "\"frame\" must be"},
        {"one coordinate", R"({"at": 1, "down": [1]})", 1, "\"down\" must be [x, y]"},
        {"three coordinates", R"({"at": 1, "move": [1, 2, 3]})", 1, "\"move\" must be [x, y]"},
        {"string coordinates", R"({"at": 1, "up": ["1", "2"]})", 1, "\"up\" must be [x, y]"},
        {"null coordinate", R"({"at": 1, "down": [1, null]})", 1, "\"down\" must be [x, y]"},
        {"object position", R"({"at": 1, "down": {"x": 1, "y": 2}})", 1, "\"down\" must be [x, y]"},
        {"scalar position", R"({"at": 1, "down": 5})", 1, "\"down\" must be [x, y]"},
        {"beyond float", R"({"at": 1, "down": [1e39, 0]})", 1, "\"down\" must be [x, y]"},
        {"unknown key", R"({"at": 1, "key": "Enter"})", 1, "unknown key name \"Enter\""},
        {"key none", R"({"at": 1, "key": "None"})", 1, "unknown key name \"None\""},
        {"key empty", R"({"at": 1, "key": ""})", 1, "unknown key name \"\""},
        {"key F13", R"({"at": 1, "key": "F13"})", 1, "unknown key name"},
        {"key padded", R"({"at": 1, "key": "A "})", 1, "unknown key name"},
        {"key as number", R"({"at": 1, "key": 5})", 1, "\"key\" must be"},
        {"NUL byte", std::string("{\"at\": 1, \"key\": \"A\"}\0 {\"at\": 0}", 27), 1,
         "a NUL byte at column 22"},
        // A damaged file's name is quoted by its start only.
        {"huge key name", R"({"at": 1, "key": ")" + std::string(100000, 'Q') + "\"}", 1,
         "unknown key name \"" + std::string(80, 'Q') + "... (100000 bytes)\""},
        {"at backwards", Lines({ok, R"({"at": 2, "key": "A"})", R"({"at": 1.5, "key": "B"})"}), 3,
         "events must be in time order"},
        {"frame backwards", Lines({R"({"frame": 5, "key": "A"})", R"({"frame": 4, "key": "B"})"}), 2,
         "events must be in time order"},
        // The at clock is compared with the last at line, not with the frame line between them.
        {"at backwards across a frame line",
         Lines({R"({"at": 1, "key": "A"})", R"({"frame": 1, "key": "B"})", R"({"at": 0.5, "key": "C"})"}), 3,
         "events must be in time order"},
        {"frame backwards across an at line",
         Lines({R"({"frame": 5, "key": "A"})", R"({"at": 9, "key": "B"})", R"({"frame": 4, "key": "C"})"}), 3,
         "events must be in time order"},
        {"bad line after blanks", ok + "\n\n  \n" + R"({"at": 1, "key": "Nope"})", 4, "unknown key name"},
        {"bad line after CRLF", ok + "\r\n" + ok + "\r\n" + R"({"at": 1})" + "\r\n", 3, "exactly one of"},
        {"first bad line wins", ok + "\n{\n{", 2, "malformed JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            InputScript::Parse(c.text, "levels/intro.jsonl");
            // Reached only when Parse returns. ADD_FAILURE records that and lets the loop go on
            // with the other rows.
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const InputScriptError& e) {
            const std::string message = e.what();
            const std::string prefix = "levels/intro.jsonl:" + std::to_string(c.line) + ": ";
            // The prefix is compared on its own so that a wrong file or line shows up separately
            // from a wrong reason. On a message shorter than the prefix, substr returns what there
            // is and the comparison fails without throwing.
            EXPECT_EQ(message.substr(0, prefix.size()), prefix) << message;
            // The search starts after the prefix, so text in the file name cannot pass for the
            // reason.
            EXPECT_NE(message.find(c.reason, prefix.size()), std::string::npos) << message;
            EXPECT_EQ(e.line(), c.line);
        }
    }
}

// Callers that catch std::runtime_error must go on seeing script errors, so the exception type has
// to keep that base.
TEST(InputScriptParse, ErrorIsARuntimeError) {
    EXPECT_THROW(InputScript::Parse("nope", "f"), std::runtime_error);
}

// Gives each file test a new directory, so that tests running side by side don't meet each other's
// files, and removes it with its contents afterwards.
class InputScriptFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the real name over the six X's, so it needs a writable string that ends
        // in them, and the path is usable only after the call.
        std::string pattern = (fs::temp_directory_path() / "orbdance-input-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // With an error_code, remove_all reports trouble there instead of throwing, so a failed
        // clean-up does not fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_F(InputScriptFileTest, LoadsAFileAndNamesItInErrors) {
    const fs::path good = dir_ / "good.jsonl";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before LoadFile opens it.
    std::ofstream(good) << Lines({R"({"at": 1.25, "down": [540, 800]})", R"({"frame": 90, "key": "R"})"});
    const InputScript script = InputScript::LoadFile(good);
    ASSERT_EQ(script.events.size(), 2u);
    EXPECT_EQ(script.events[0].kind, Kind::Down);
    EXPECT_EQ(script.events[1].frame, 90);

    const fs::path bad = dir_ / "bad.jsonl";
    std::ofstream(bad) << Lines({R"({"at": 1, "key": "A"})", R"({"at": 1, "key": "Q", "hold": 2})"});
    try {
        InputScript::LoadFile(bad);
        FAIL() << "expected an error";
    } catch (const InputScriptError& e) {
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // that the message begins with the full path, the line and the reason. More text may
        // follow.
        EXPECT_EQ(std::string(e.what()).rfind(bad.string() + ":2: unknown field \"hold\"", 0), 0u)
            << e.what();
    }
}

TEST_F(InputScriptFileTest, UnreadableFileSaysCannotReadAndNeverBlocks) {
    // A FIFO nobody writes would block an ordinary open for ever; /dev/zero would never end.
    const fs::path fifo = dir_ / "script.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path huge = dir_ / "huge.jsonl";
    std::ofstream(huge).close();
    // One byte over the limit is the smallest size that must be refused.
    fs::resize_file(huge, InputScript::kMaximumFileBytes + 1);  // sparse: nothing is written
    // These messages are compared whole: a file that can't be read has no line to name, so none
    // may appear. For a missing file the message ends with the path.
    const struct {
        fs::path path;
        std::string reason;
    } cases[] = {
        {dir_ / "missing.jsonl", ""},          {dir_, ": not a regular file"}, {fifo, ": not a regular file"},
        {"/dev/zero", ": not a regular file"}, {huge, ": larger than 16 MiB"},
    };
    for (const auto& c : cases) {
        try {
            InputScript::LoadFile(c.path);
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const InputScriptError& e) {
            EXPECT_EQ(std::string(e.what()), "cannot read " + c.path.string() + c.reason);
        }
    }
}

// The round trip also proves that names are unique even when case is ignored: if two keys shared
// one, looking it up could return only one of them and the other would fail.
TEST(KeyCodeNames, EveryKeyRoundTripsInAnyCase) {
    for (int i = 1; i < kKeyCodeCount; ++i) {
        const auto key = static_cast<KeyCode>(i);
        const std::string name(KeyCodeName(key));
        ASSERT_FALSE(name.empty()) << i;
        std::string lower = name, upper = name;
        // The cast to unsigned char is needed because tolower and toupper are undefined for
        // negative values other than EOF, and plain char may be signed.
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(KeyCodeFromName(name), key) << name;
        EXPECT_EQ(KeyCodeFromName(lower), key) << lower;
        EXPECT_EQ(KeyCodeFromName(upper), key) << upper;
    }
    // None can be printed but not parsed, so a script can't ask for a key press without a key. It
    // must therefore lie outside the loop's range.
    EXPECT_EQ(KeyCodeName(KeyCode::None), "None");
    EXPECT_EQ(KeyCodeFromName("None"), std::nullopt);
    EXPECT_EQ(KeyCodeName(KeyCode::Alpha7), "7");
    EXPECT_EQ(KeyCodeName(KeyCode::LeftArrow), "Left");
    // The value just past the last key gets an empty name instead of a read beyond the names.
    EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(kKeyCodeCount)), "");
}

// Runs a player over frames 1..lastFrame where frame 1 is at time 0 and each frame adds a 1/60 s step,
// summed the way a game loop sums it. Returns the frame each event (by line) was applied on.
std::vector<std::pair<int, long long>> Play(const std::string& text, long long lastFrame) {
    InputScriptPlayer player(InputScript::Parse(text, "s"));
    std::vector<std::pair<int, long long>> applied;
    double time = 0;
    for (long long frame = 1; frame <= lastFrame; ++frame) {
        // An event that is not due by lastFrame is simply absent from the result, so callers check
        // the size before they look at an entry.
        player.Due(frame, time, [&](const InputScriptEvent& e) { applied.emplace_back(e.line, frame); });
        // Adding up the step gathers rounding error, which is wanted here: the player has to cope
        // with times that fall a hair short of the exact multiple.
        time += 1.0 / 60;
    }
    return applied;
}

// The rows bound the player's tolerance from both sides. It must forgive the rounding of summed
// steps, yet stay below a millisecond: 0.001 may not fire on frame 1 at time 0, and 1.251 may not
// fire on frame 76 at 1.25.
TEST(InputScriptPlayer, AtLandsOnTheFirstFrameAtOrAfterItsTime) {
    struct Case {
        const char* at;
        long long frame;
    };
    const Case cases[] = {
        {"0", 1},      {"0.001", 2}, {"1.25", 76},  // frame 76 is at 75/60 = 1.25 exactly
        {"1.251", 77}, {"1.24", 76},                // 74/60 = 1.2333 is before it
        {"0.25", 16},  // 15 summed steps come to 0.24999999999999997: must not slip to frame 17
        {"0.1", 7},    // likewise 0.09999999999999999
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        const auto applied = Play(std::string(R"({"at": )") + c.at + R"(, "key": "A"})", 200);
        ASSERT_EQ(applied.size(), 1u);
        EXPECT_EQ(applied[0].second, c.frame);
    }
}

// Frame 0 comes before the first frame played, so its event lands on frame 1.
TEST(InputScriptPlayer, FrameLandsOnThatFrameOrTheFirstOneAfter) {
    EXPECT_EQ(Play(R"({"frame": 3, "key": "A"})", 10), (std::vector<std::pair<int, long long>>{{1, 3}}));
    EXPECT_EQ(Play(R"({"frame": 1, "key": "A"})", 10), (std::vector<std::pair<int, long long>>{{1, 1}}));
    EXPECT_EQ(Play(R"({"frame": 0, "key": "A"})", 10), (std::vector<std::pair<int, long long>>{{1, 1}}));

    // A hitch that skips frame numbers still applies the event, late rather than never.
    InputScriptPlayer player(InputScript::Parse(R"({"frame": 4, "key": "A"})", "s"));
    int count = 0;
    player.Due(2, 0.1, [&](const InputScriptEvent&) { ++count; });
    EXPECT_EQ(count, 0);
    // Frames 3 to 5 are never reported, so testing for an equal frame number would lose the event;
    // the frame has to count as due once it is reached or passed.
    player.Due(6, 0.2, [&](const InputScriptEvent&) { ++count; });
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(player.finished());
}

TEST(InputScriptPlayer, EventsDueTogetherComeOutInFileOrderOnce) {
    const std::string text = Lines({
        R"({"at": 0.1, "down": [1, 1]})",
        R"({"at": 0.1, "move": [2, 2]})",
        R"({"frame": 2, "move": [3, 3]})",
        R"({"at": 0.2, "up": [3, 3]})",
        R"({"at": 5, "key": "A"})",
    });
    InputScriptPlayer player(InputScript::Parse(text, "s"));
    std::vector<int> lines;
    // Records line numbers, which identify the events and show their order at once.
    const auto record = [&](const InputScriptEvent& e) { lines.push_back(e.line); };

    player.Due(1, 0.0, record);
    EXPECT_TRUE(lines.empty());
    // Both clocks are past the first four lines: 1.0 covers 0.1 and 0.2, and frame 30 covers frame
    // 2. The line at 5 seconds stays queued.
    player.Due(30, 1.0, record);  // a long frame: four events at once
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(player.finished());
    player.Due(31, 1.0, record);  // nothing is applied twice
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 4}));
    player.Due(400, 5.0, record);
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(player.finished());
}

// The player works as one queue across both clocks. Without that, the up at 0.5 seconds would be
// applied before the down it belongs to, which waits for frame 100.
TEST(InputScriptPlayer, ALaterLineNeverOvertakesAnEarlierOne) {
    const std::string text = Lines({R"({"frame": 100, "down": [1, 1]})", R"({"at": 0.5, "up": [1, 1]})"});
    InputScriptPlayer player(InputScript::Parse(text, "s"));
    std::vector<int> lines;
    const auto record = [&](const InputScriptEvent& e) { lines.push_back(e.line); };
    player.Due(50, 1.0, record);  // line 2's time has passed, line 1's frame has not
    EXPECT_TRUE(lines.empty());
    player.Due(100, 1.7, record);
    EXPECT_EQ(lines, (std::vector<int>{1, 2}));
}

TEST(InputScriptPlayer, EmptyScriptIsFinishedAtOnce) {
    InputScriptPlayer player(InputScript::Parse("\n\n", "s"));
    EXPECT_TRUE(player.finished());
    // Calling Due after the end is allowed and does nothing, so a game loop need not test
    // finished() first.
    player.Due(1, 0, [](const InputScriptEvent&) { ADD_FAILURE() << "nothing to apply"; });
}

}  // namespace
}  // namespace engine
