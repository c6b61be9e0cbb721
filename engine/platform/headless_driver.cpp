#include "engine/platform/headless_driver.h"

#include <memory>

#include "engine/core/engine.h"

namespace engine {

namespace {

RawInputEvent ToRaw(const InputScriptEvent& e) {
    RawInputEvent raw{};
    raw.position = {e.x, e.y};
    switch (e.kind) {
        case InputScriptEvent::Kind::Down: raw.kind = RawInputEvent::Kind::PointerDown; break;
        case InputScriptEvent::Kind::Move: raw.kind = RawInputEvent::Kind::PointerMove; break;
        case InputScriptEvent::Kind::Up: raw.kind = RawInputEvent::Kind::PointerUp; break;
        case InputScriptEvent::Kind::Key:
            raw.kind = RawInputEvent::Kind::Key;
            raw.key = e.key;
            break;
    }
    return raw;
}

}  // namespace

long long RunHeadless(Engine& engine, const HeadlessRunOptions& options) {
    if (options.script) {
        auto player = std::make_shared<InputScriptPlayer>(*options.script);
        engine.input().SetFeeder([player, &engine](InputState& input) {
            const TimeState& t = engine.time();
            player->Due(t.frameCount, t.unscaledTime, [&](const InputScriptEvent& e) { input.Queue(ToRaw(e)); });
        });
    }
    long long frames = 0;
    const double start = engine.time().unscaledTime;
    for (;;) {
        if (options.stop && options.stop->load()) break;
        if (options.frames && frames >= *options.frames) break;
        if (options.seconds && engine.time().unscaledTime - start >= *options.seconds - 1e-9) break;
        engine.Step(options.dt);
        ++frames;
    }
    engine.input().SetFeeder(nullptr);
    return frames;
}

}  // namespace engine
