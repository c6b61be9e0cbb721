// The browser's frames: one per animation callback (requestAnimationFrame), so the page stays
// responsive and frames follow the display. No blocking loop: that would need ASYNCIFY, which
// cannot be combined with the tail calls the task routines compile to, and makes the wasm much
// larger.
#include <emscripten.h>

#include <memory>
#include <utility>

#include "engine/platform/frame_pump.h"

namespace engine {

namespace {

struct Pump {
    std::function<bool()> frame;
    std::function<int()> end;
};

void PumpOnce(void* state) {
    auto* pump = static_cast<Pump*>(state);
    if (pump->frame()) return;
    emscripten_cancel_main_loop();
    const std::unique_ptr<Pump> done(pump);
    const int code = done->end();
    emscripten_force_exit(code);  // the page learns the code through Module.onExit
}

}  // namespace

std::optional<int> PumpFrames(std::function<bool()> frame, std::function<int()> end) {
    auto* pump = new Pump{std::move(frame), std::move(end)};
    // 0 frames a second: the browser's animation frames; no simulated infinite loop, so this
    // returns and the caller's stack unwinds normally.
    emscripten_set_main_loop_arg(&PumpOnce, pump, 0, 0);
    return std::nullopt;
}

}  // namespace engine
