/*
 * Connects a parsed script to the engine's input. The feeder asks a script player for the events
 * due at the engine's current frame and time, then queues pointer and key events as raw input and
 * passes window events to AppLifecycle.
 */
#include "engine/platform/input_script_feeder.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/platform/app_lifecycle.h"

namespace engine {

// A window event would come out as a key event with its default key None, so callers must filter
// those out first, as the feeder does.
RawInputEvent ToRawInputEvent(const InputScriptEvent& e) {
    RawInputEvent raw{};
    raw.position = {e.x, e.y};
    switch (e.kind) {
        case InputScriptEvent::Kind::Down:
            raw.kind = RawInputEvent::Kind::PointerDown;
            break;
        case InputScriptEvent::Kind::Move:
            raw.kind = RawInputEvent::Kind::PointerMove;
            break;
        case InputScriptEvent::Kind::Up:
            raw.kind = RawInputEvent::Kind::PointerUp;
            break;
        case InputScriptEvent::Kind::Key:
        case InputScriptEvent::Kind::Window:  // not input; the feeder hands it to AppLifecycle
            raw.kind = RawInputEvent::Kind::Key;
            raw.key = e.key;
            break;
    }
    return raw;
}

InputState::Feeder MakeScriptFeeder(Engine& engine, const InputScript& script) {
    // The player takes its own copy of the script, so the caller's may go away. Copies of the
    // feeder share this one player and its position, so no copy replays events. The engine is held
    // by reference and must outlive the feeder.
    auto player = std::make_shared<InputScriptPlayer>(script);
    return [player, &engine](InputState& input) {
        const TimeState& t = engine.time();
        player->Due(t.frameCount, t.unscaledTime, [&](const InputScriptEvent& e) {
            if (e.kind == InputScriptEvent::Kind::Window)
                engine.GetSystem<AppLifecycle>().Handle(e.window, input);
            else
                input.Queue(ToRawInputEvent(e));
        });
    };
}

}  // namespace engine
