#include "engine/platform/input_script_feeder.h"

#include <memory>

#include "engine/core/engine.h"

namespace engine {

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
            raw.kind = RawInputEvent::Kind::Key;
            raw.key = e.key;
            break;
    }
    return raw;
}

InputState::Feeder MakeScriptFeeder(Engine& engine, const InputScript& script) {
    auto player = std::make_shared<InputScriptPlayer>(script);
    return [player, &engine](InputState& input) {
        const TimeState& t = engine.time();
        player->Due(t.frameCount, t.unscaledTime,
                    [&](const InputScriptEvent& e) { input.Queue(ToRawInputEvent(e)); });
    };
}

}  // namespace engine
