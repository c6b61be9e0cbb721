/*
 * Steps the engine by a fixed dt until a stop flag, a frame limit or a time limit ends the loop,
 * testing them before each step so that a limit of 0 runs no frame.
 */
#include "engine/platform/headless_driver.h"

#include "engine/core/engine.h"
#include "engine/platform/input_script_feeder.h"

namespace engine {

long long RunHeadless(Engine& engine, const HeadlessRunOptions& options) {
    if (options.script) engine.input().SetFeeder(MakeScriptFeeder(engine, *options.script));
    long long frames = 0;
    const double start = engine.time().unscaledTime;
    for (;;) {
        if (options.stop && options.stop->load()) break;
        if (options.frames && frames >= *options.frames) break;
        // The slack absorbs rounding in the summed steps: sixty steps of 1/60 may total just under
        // 1.0, and a 61st frame would then run.
        if (options.seconds && engine.time().unscaledTime - start >= *options.seconds - 1e-9) break;
        engine.Step(options.dt);
        ++frames;
    }
    engine.input().SetFeeder(nullptr);
    return frames;
}

}  // namespace engine
