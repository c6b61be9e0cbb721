#include "engine/platform/sdl/window_driver.h"

#include <exception>
#include <memory>
#include <utility>

#include "engine/platform/frame_pump.h"
#include "engine/platform/sdl/window_loop.h"

namespace engine {

WindowRunResult RunWindowed(Engine& engine, const WindowRunOptions& options) {
    WindowLoop loop(engine, options);
    while (loop.Step()) {
    }
    return loop.result();
}

std::optional<int> RunWindowed(Engine& engine, const WindowRunOptions& options, WindowRunEnd end) {
    // Everything the frames need lives here, not on the caller's stack: in the browser the
    // caller has returned by the second frame.
    struct Run {
        WindowRunOptions options;
        WindowRunEnd end;
        std::unique_ptr<WindowLoop> loop;
        WindowRunResult result;
        std::exception_ptr error;
    };
    auto run = std::make_shared<Run>(Run{options, std::move(end), nullptr, {}, nullptr});
    try {
        run->loop = std::make_unique<WindowLoop>(engine, run->options);
    } catch (...) {
        return run->end(run->result, std::current_exception());
    }
    return PumpFrames(
        [run] {
            try {
                if (run->loop->Step()) return true;
            } catch (...) {
                run->error = std::current_exception();
            }
            run->result = run->loop->result();
            run->loop.reset();  // the window closes before the run's end is handled
            return false;
        },
        [run] { return run->end(run->result, run->error); });
}

}  // namespace engine
