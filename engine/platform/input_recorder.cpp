#include "engine/platform/input_recorder.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/platform/app_lifecycle.h"

namespace engine {

InputRecorder::InputRecorder(Engine& engine, const std::filesystem::path& file, Clock clock)
    : engine_(engine), clock_(clock), out_(file) {
    if (!out_.ok()) throw std::runtime_error("cannot write " + file.string() + ": " + out_.problem());
    engine_.input().SetObserver([this](const RawInputEvent& raw) { Record(raw); });
    engine_.GetSystem<AppLifecycle>().SetObserver([this](AppEvent app) { RecordWindow(app); });
}

InputRecorder::~InputRecorder() {
    engine_.input().SetObserver(nullptr);
    if (auto* lifecycle = engine_.FindSystem<AppLifecycle>()) lifecycle->SetObserver(nullptr);
}

void InputRecorder::RecordWindow(AppEvent app) {
    InputScriptEvent e;
    e.kind = InputScriptEvent::Kind::Window;
    e.window = app;
    const TimeState& t = engine_.time();
    e.byFrame = clock_ == Clock::Frames;
    if (engine_.inFrame()) {
        // From a script, while the frame samples its input: this very frame.
        e.frame = t.frameCount;
        e.at = t.unscaledTime;
    } else {
        // From a window between frames: it takes effect in the next frame, and a replay
        // must not apply it in the last one (which "at" = now would still reach).
        e.frame = t.frameCount + 1;
        e.at = t.unscaledTime + 2 * InputScriptPlayer::kTimeTolerance;
    }
    Write(e);
}

void InputRecorder::Write(const InputScriptEvent& e) {
    // Written per line, unbuffered: the session may end by a signal or a crash.
    if (out_.Write(FormatInputScriptLine(e) + '\n')) ++written_;
}

void InputRecorder::Record(const RawInputEvent& raw) {
    if (!out_.ok()) return;
    InputScriptEvent e;
    switch (raw.kind) {
        case RawInputEvent::Kind::PointerDown:
            e.kind = InputScriptEvent::Kind::Down;
            break;
        case RawInputEvent::Kind::PointerMove:
            e.kind = InputScriptEvent::Kind::Move;
            break;
        case RawInputEvent::Kind::PointerUp:
            e.kind = InputScriptEvent::Kind::Up;
            break;
        case RawInputEvent::Kind::Key:
            // A key the script format has no name for cannot be replayed; it is left out.
            if (KeyCodeName(raw.key).empty() || raw.key == KeyCode::None) return;
            e.kind = InputScriptEvent::Kind::Key;
            e.key = raw.key;
            break;
    }
    e.x = raw.position.x;
    e.y = raw.position.y;
    // The frame being sampled: the script player applies a line on this same frame.
    const TimeState& t = engine_.time();
    e.byFrame = clock_ == Clock::Frames;
    e.frame = t.frameCount;
    e.at = t.unscaledTime;
    Write(e);
}

}  // namespace engine
