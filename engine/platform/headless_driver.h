#pragma once
// Runs the frame loop without a display: a fixed time step, input from a script.
#include <atomic>
#include <optional>

#include "engine/platform/input_script.h"

namespace engine {

class Engine;

struct HeadlessRunOptions {
    double dt = 1.0 / 60.0;
    std::optional<double> seconds;            // stop once this much unscaled time has run
    std::optional<long long> frames;          // or after exactly this many frames
    std::optional<InputScript> script;        // applied on the first frame at or after each event
    const std::atomic<bool>* stop = nullptr;  // set from a signal handler to end a run cleanly
};

// Returns the number of frames run.
long long RunHeadless(Engine& engine, const HeadlessRunOptions& options);

}  // namespace engine
