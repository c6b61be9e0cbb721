/*
 * Converts input scripts between JSON Lines text and events, and plays the events back in step
 * with the frames. Loading reads the whole file and hands its text to InputScript::Parse, which
 * splits it into lines, gives each non-blank one to a LineParser and checks the time order across
 * lines. A bad line ends the load with an InputScriptError, so a partly read script is never
 * returned. Writing goes the other way, one event to one line, and shares the window event table
 * with the parser so that the names match. The player only moves forward through the finished
 * list.
 */
#include "engine/platform/input_script.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <utility>

#include "engine/core/file_read.h"
#include "engine/core/message_text.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Keeps the useful tail of a json exception message: the "[json.exception...]" prefix and nlohmann's own
// "line 1, column N" (always line 1, since we parse one line at a time) would only confuse.
std::string JsonProblem(const Json::exception& e) {
    std::string text = e.what();
    if (const auto bracket = text.find("] "); bracket != std::string::npos) text.erase(0, bracket + 2);
    if (const auto column = text.find("column "); column != std::string::npos) {
        if (const auto colon = text.find(": ", column); colon != std::string::npos) text.erase(0, colon + 2);
    }
    return text;
}

// The carriage return is in the set so that an empty line in a file with CRLF endings still counts
// as blank.
bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t\r\f\v") == std::string_view::npos;
}

// The script's names of the window events, for reading and writing.
constexpr std::pair<const char*, AppEvent> kInputScriptWindowEvents[] = {
    {"minimise", AppEvent::Minimise},     {"restore", AppEvent::Restore},
    {"background", AppEvent::Background}, {"foreground", AppEvent::Foreground},
    {"focus-lost", AppEvent::FocusLost},  {"focus-gained", AppEvent::FocusGained},
};

// Turns the text of one line into one event, or throws with the file and line in the message. It
// holds a reference to the file name, so it must not outlive that string.
class LineParser {
public:
    LineParser(const std::string& file, int line) : file_(file), line_(line) {}

    [[noreturn]] void Fail(const std::string& reason) const { throw InputScriptError(file_, line_, reason); }

    // Checks the shape of the whole object first, then reads the time, then the action. The later
    // steps rely on the earlier counts: exactly one time field and one action field are present by
    // then.
    InputScriptEvent Parse(std::string_view text) const {
        // nlohmann keeps the last of duplicate keys silently; "at" twice is as much a typo as "dwon".
        std::set<std::string> seen;
        std::string duplicate;
        // Runs during parsing, the only moment when a repeated key is still visible. Depth 1 means
        // the keys of the outer object; returning true keeps every value. The first repeat is
        // remembered and reported after the parse, so malformed JSON is reported before it.
        const auto noteKeys = [&](int depth, Json::parse_event_t event, Json& parsed) {
            if (depth == 1 && event == Json::parse_event_t::key && duplicate.empty()) {
                auto key = parsed.get<std::string>();
                if (!seen.insert(key).second) duplicate = std::move(key);
            }
            return true;
        };

        // The JSON reader takes a NUL byte for the end of its input and would hide the rest.
        if (const auto nul = text.find('\0'); nul != std::string_view::npos)
            Fail("a NUL byte at column " + std::to_string(nul + 1));
        Json doc;
        try {
            doc = Json::parse(text.begin(), text.end(), noteKeys);
        } catch (const Json::parse_error& e) {
            Fail("malformed JSON at column " + std::to_string(e.byte) + ": " + JsonProblem(e));
        } catch (const Json::exception& e) {
            // A number too large for a double, such as 1e999, arrives here, because the library
            // reports it as out of range and not as a parse error.
            Fail("malformed JSON: " + JsonProblem(e));
        }
        if (!doc.is_object()) Fail("expected a JSON object");
        if (!duplicate.empty()) Fail("duplicate field \"" + ShortForMessage(duplicate) + "\"");

        int timeFields = 0;
        int actionFields = 0;
        for (const auto& item : doc.items()) {
            const std::string& k = item.key();
            if (k == "at" || k == "frame") {
                ++timeFields;
            } else if (k == "down" || k == "move" || k == "up" || k == "key" || k == "window") {
                ++actionFields;
            } else {
                Fail("unknown field \"" + ShortForMessage(k) + "\"");
            }
        }
        if (timeFields != 1) Fail("needs exactly one of \"at\" or \"frame\"");
        if (actionFields != 1) Fail("needs exactly one of \"down\", \"move\", \"up\", \"key\" or \"window\"");

        InputScriptEvent event;
        event.line = line_;
        if (const auto at = doc.find("at"); at != doc.end()) {
            if (!at->is_number() || !std::isfinite(at->get<double>()) || at->get<double>() < 0) {
                Fail("\"at\" must be a number of seconds >= 0");
            }
            event.at = at->get<double>();
        } else {
            // The key must exist, because the count above found one time field and it was not
            // "at". Otherwise operator[] would insert a null here.
            const Json& frame = doc["frame"];
            // nlohmann stores non-negative integers as unsigned, so a signed one here is negative.
            if (!frame.is_number_unsigned() ||
                frame.get<std::uint64_t>() > static_cast<std::uint64_t>(LLONG_MAX)) {
                Fail("\"frame\" must be a non-negative integer");
            }
            event.byFrame = true;
            event.frame = static_cast<long long>(frame.get<std::uint64_t>());
        }

        // Each action branch returns or fails, so reaching the pointer fields below means that the
        // line holds neither "key" nor "window".
        if (const auto key = doc.find("key"); key != doc.end()) {
            if (!key->is_string()) Fail("\"key\" must be a key name string");
            const auto& name = key->get_ref<const std::string&>();
            const auto code = KeyCodeFromName(name);
            if (!code) Fail("unknown key name \"" + ShortForMessage(name) + "\"");
            event.kind = InputScriptEvent::Kind::Key;
            event.key = *code;
            return event;
        }
        if (const auto window = doc.find("window"); window != doc.end()) {
            for (const auto& [name, value] : kInputScriptWindowEvents)
                if (window->is_string() && window->get_ref<const std::string&>() == name) {
                    event.kind = InputScriptEvent::Kind::Window;
                    event.window = value;
                    return event;
                }
            // A value that is not a string matches no name in the loop and ends here too.
            Fail(
                "\"window\" must be one of \"minimise\", \"restore\", \"background\", \"foreground\", "
                "\"focus-lost\" or \"focus-gained\"");
        }
        static constexpr std::pair<const char*, InputScriptEvent::Kind> kPointerFields[] = {
            {"down", InputScriptEvent::Kind::Down},
            {"move", InputScriptEvent::Kind::Move},
            {"up", InputScriptEvent::Kind::Up},
        };
        for (const auto& pointerField : kPointerFields) {
            const char* const field = pointerField.first;  // not a structured binding: lambdas use it
            const InputScriptEvent::Kind kind = pointerField.second;
            const auto pos = doc.find(field);
            if (pos == doc.end()) continue;
            // Must run after the size check below, as it indexes the array directly. The type test
            // comes first so that get<double> cannot throw the library's own exception, and the
            // range test rejects values such as 1e39 before they are narrowed to float, where the
            // conversion would be undefined.
            const auto coordinate = [&](std::size_t i) -> float {
                const Json& v = (*pos)[i];
                if (!v.is_number() || std::fabs(v.get<double>()) > static_cast<double>(FLT_MAX)) {
                    Fail(std::string("\"") + field + "\" must be [x, y] with two numbers");
                }
                return v.get<float>();
            };
            if (!pos->is_array() || pos->size() != 2)
                Fail(std::string("\"") + field + "\" must be [x, y] with two numbers");
            event.kind = kind;
            event.x = coordinate(0);
            event.y = coordinate(1);
            return event;
        }
        Fail("needs exactly one of \"down\", \"move\", \"up\" or \"key\"");  // unreachable: counted above
    }

private:
    const std::string& file_;
    int line_;
};

}  // namespace

InputScriptError::InputScriptError(const std::string& file, int line, const std::string& reason)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + reason), line_(line) {}

InputScriptError::InputScriptError(const std::string& message) : std::runtime_error(message) {}

InputScript InputScript::Parse(std::string_view text, const std::string& fileNameForErrors) {
    InputScript script;
    // Last "at" and last "frame" seen, with their lines, for the order check; the two clocks are separate.
    std::optional<std::pair<double, int>> lastAt;
    std::optional<std::pair<long long, int>> lastFrame;

    int lineNumber = 0;
    std::size_t start = 0;
    // With <=, text ending in a newline yields one more empty line, which is skipped as blank.
    // Empty text takes the same path and gives a script without events. After a last line without
    // a newline, start is size + 1 and the loop ends.
    while (start <= text.size()) {
        const std::size_t newline = text.find('\n', start);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;

        if (lineNumber == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);  // editors' BOM
        if (IsBlank(line)) continue;

        const LineParser parser(fileNameForErrors, lineNumber);
        InputScriptEvent event = parser.Parse(line);
        if (event.byFrame) {
            // Equal values pass, so several events can share a frame: 12 after 12 is fine, 10
            // after 12 is not.
            if (lastFrame && event.frame < lastFrame->first) {
                parser.Fail("events must be in time order (frame " + std::to_string(event.frame) +
                            " comes after frame " + std::to_string(lastFrame->first) + " on line " +
                            std::to_string(lastFrame->second) + ")");
            }
            lastFrame = {event.frame, lineNumber};
        } else {
            if (lastAt && event.at < lastAt->first) {
                // dump() prints the shortest exact form, so 1.25 appears as 1.25; std::to_string
                // would give six decimals and could show two different times as the same.
                parser.Fail("events must be in time order (at " + Json(event.at).dump() + " comes after at " +
                            Json(lastAt->first).dump() + " on line " + std::to_string(lastAt->second) + ")");
            }
            lastAt = {event.at, lineNumber};
        }
        script.events.push_back(event);
    }
    return script;
}

InputScript InputScript::LoadFile(const std::filesystem::path& file) {
    FileReadResult read = ReadRegularFile(file, kMaximumFileBytes);
    if (read.status == FileReadStatus::Missing) throw InputScriptError("cannot read " + file.string());
    if (read.status == FileReadStatus::Failed)
        throw InputScriptError("cannot read " + file.string() + ": " + read.problem);
    return Parse(read.bytes, file.string());
}

// The ordered JSON type keeps insertion order, which puts the time before the action on the line.
// The event's script line number is not written.
std::string FormatInputScriptLine(const InputScriptEvent& event) {
    nlohmann::ordered_json line;
    // A double prints in the fewest digits that read back to the same bits, and a float
    // position widens to a double exactly.
    if (event.byFrame)
        line["frame"] = event.frame;
    else
        line["at"] = event.at;
    const auto position =
        nlohmann::ordered_json::array({static_cast<double>(event.x), static_cast<double>(event.y)});
    switch (event.kind) {
        case InputScriptEvent::Kind::Down:
            line["down"] = position;
            break;
        case InputScriptEvent::Kind::Move:
            line["move"] = position;
            break;
        case InputScriptEvent::Kind::Up:
            line["up"] = position;
            break;
        case InputScriptEvent::Kind::Key:
            // The key needs a name that KeyCodeFromName knows, or Parse will reject the line;
            // InputRecorder drops unnamed keys before they get here.
            line["key"] = std::string(KeyCodeName(event.key));
            break;
        case InputScriptEvent::Kind::Window:
            for (const auto& [name, value] : kInputScriptWindowEvents)
                if (value == event.window) line["window"] = name;
            break;
    }
    // ", " and ": " as people write the scripts by hand.
    std::string text = line.dump();
    std::string spaced;
    spaced.reserve(text.size() + 8);
    bool inString = false;
    // Turns {"frame":120,"up":[600.0,820.0]} into {"frame": 120, "up": [600.0, 820.0]}. Separators
    // inside strings are left alone. Each quote flips the state, which relies on the written names
    // holding no escaped quotes.
    for (char c : text) {
        spaced += c;
        if (c == '"') inString = !inString;
        if (!inString && (c == ',' || c == ':')) spaced += ' ';
    }
    return spaced;
}

InputScriptPlayer::InputScriptPlayer(InputScript script) : script_(std::move(script)) {}

void InputScriptPlayer::Due(long long frameCount, double unscaledTime,
                            const std::function<void(const InputScriptEvent&)>& apply) {
    while (next_ < script_.events.size()) {
        const InputScriptEvent& event = script_.events[next_];
        const bool due =
            event.byFrame ? event.frame <= frameCount : event.at <= unscaledTime + kTimeTolerance;
        // Stops at the first event not yet due instead of searching on, which is what keeps file
        // order when the two clocks are mixed.
        if (!due) break;
        ++next_;  // before apply, so an apply that throws cannot make the event fire twice
        apply(event);
    }
}

}  // namespace engine
