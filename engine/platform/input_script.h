#pragma once

// Scripted input for headless runs. A script is JSON Lines, one event per line; blank lines are skipped:
//
//   {"at": 1.25, "down": [540, 800]}
//   {"at": 1.3, "move": [600, 820]}
//   {"frame": 120, "up": [600, 820]}
//   {"at": 2.0, "key": "R"}
//
// Each line has exactly one of "at" (seconds of unscaled time, >= 0) or "frame" (a non-negative integer;
// the first frame is frame 1), and exactly one of "down", "move", "up" (a position [x, y] in pixels from
// the bottom-left of the screen), "key" (a name accepted by KeyCodeFromName, any case) or "window" (what
// the system does to the app: "minimise", "restore", "background", "foreground", "focus-lost",
// "focus-gained"; see AppLifecycle). Any other field
// is an error, so a typo cannot be silently ignored. Within the "at" lines and within the "frame" lines,
// times must not go backwards: a script is played in file order and a designer must see what they wrote.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/key_code.h"
#include "engine/platform/app_lifecycle.h"

namespace engine {

// what() is "<file>:<line>: <reason>", or "cannot read <file>" when the file itself is the problem.
class InputScriptError : public std::runtime_error {
public:
    InputScriptError(const std::string& file, int line, const std::string& reason);
    explicit InputScriptError(const std::string& message);

    int line() const { return line_; }  // 0 when not about one line

private:
    int line_ = 0;
};

struct InputScriptEvent {
    enum class Kind { Down, Move, Up, Key, Window };

    Kind kind = Kind::Down;
    bool byFrame = false;  // which of at/frame the line gave; the other is 0
    double at = 0;         // seconds of unscaled time
    long long frame = 0;
    float x = 0, y = 0;                    // pointer events only
    KeyCode key = KeyCode::None;           // Key events only
    AppEvent window = AppEvent::Minimise;  // Window events only
    int line = 0;                          // 1-based line in the script, for messages
};

struct InputScript {
    std::vector<InputScriptEvent> events;  // in file order

    // Throws InputScriptError on the first bad line.
    static InputScript Parse(std::string_view text, const std::string& fileNameForErrors);
    // Scripts larger than this are refused (a script of a whole level is a few KiB).
    static constexpr std::size_t kMaximumFileBytes = std::size_t{16} << 20;
    // Throws InputScriptError "cannot read <file>" if the file cannot be read (also when it
    // is not a regular file or is too large), else as Parse.
    static InputScript LoadFile(const std::filesystem::path& file);
};

// One script line (without the newline) that Parse reads back to the same event: times and
// positions keep every bit, so a recorded session replays exactly. `byFrame` picks "frame"
// over "at".
std::string FormatInputScriptLine(const InputScriptEvent& event);

// Hands out a script's events as the frames go by.
class InputScriptPlayer {
public:
    // Frame steps summed in floating point drift by a few ulps, so "at": 1.25 counts as reached when the
    // clock is within this much of it; otherwise it could land one frame late.
    static constexpr double kTimeTolerance = 1e-9;

    explicit InputScriptPlayer(InputScript script);

    // Calls apply for each not yet applied event that is due by now, in file order: an event is applied
    // on the first frame at or after its time or frame. Order is never broken, so an event waits behind an
    // earlier line that is not due yet (only possible when "at" and "frame" lines are mixed).
    void Due(long long frameCount, double unscaledTime,
             const std::function<void(const InputScriptEvent&)>& apply);

    bool finished() const { return next_ >= script_.events.size(); }

private:
    InputScript script_;
    std::size_t next_ = 0;
};

}  // namespace engine
