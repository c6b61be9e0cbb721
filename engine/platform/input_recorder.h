#pragma once
// Writes every input event that a context's input takes as an input script, one line as each
// comes (whoever queued it: a window, a script, a bot), and what the system did to the app
// (AppLifecycle's window events), so a session that is cut off still leaves what it played.
// A fixed-step run is best written by frame numbers, which replay on
// the very same frames; a real-time run by seconds, which replay close to when they happened
// whatever the frame rate.
#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/core/file_write.h"
#include "engine/platform/app_lifecycle.h"
#include "engine/platform/input_script.h"

namespace engine {

class Engine;
struct RawInputEvent;

class InputRecorder {
public:
    enum class Clock { Frames, Seconds };

    // Throws std::runtime_error "cannot write <file>: why" when the file cannot be created
    // (a FIFO or a device in its place included).
    InputRecorder(Engine& engine, const std::filesystem::path& file, Clock clock);
    // Stops observing the context's input.
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    std::size_t eventsWritten() const { return written_; }
    // False once a write failed (a full disk); the rest of the session is not recorded.
    bool ok() const { return out_.ok(); }
    // Closes the file; false when it or any write failed.
    bool Close() { return out_.Close(); }
    const std::string& problem() const { return out_.problem(); }

private:
    void Record(const RawInputEvent& raw);
    void RecordWindow(AppEvent app);
    void Write(const InputScriptEvent& e);

    Engine& engine_;
    Clock clock_;
    FileWriter out_;
    std::size_t written_ = 0;
};

}  // namespace engine
