#pragma once
// Runs the frame loop in an SDL window with the OpenGL render server: real frame times
// (clamped by the engine), the mouse or first touch as the primary pointer, keys to the
// input layer, the UI and the F1 debug overlay drawn over the scene. A screenshot run
// steps a fixed time like the headless driver instead, so its picture is reproducible.
#include <atomic>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>

#include "engine/platform/input_script.h"
#include "engine/platform/sdl/sdl_window.h"

namespace engine {

class Engine;
class GlRenderServer;

struct WindowRunOptions {
    SdlWindowOptions window;
    std::optional<double> seconds;      // stop once this much unscaled time has run
    std::optional<long long> frames;    // or after this many frames
    std::optional<InputScript> script;  // played as in the headless driver
    const std::atomic<bool>* stop = nullptr;
    // Write the frame at `screenshotAt` seconds of unscaled time (the first frame at or
    // after it) to this PNG, then stop.
    std::optional<std::filesystem::path> screenshot;
    double screenshotAt = 0;
    // Fixed frame time; screenshot runs always step by it.
    std::optional<double> fixedDt;
    std::optional<std::filesystem::path> font;
    // GlRenderServerOptions::handOverTriangles; unset: the server's choice for the context.
    std::optional<int> handOverTriangles;
    bool pickHullFaces = true;  // GlRenderServerOptions::pickHullFaces
    // Called after each frame is drawn, before it is shown (tests read pixels here).
    std::function<void(GlRenderServer&)> afterFrame;
};

struct WindowRunResult {
    long long frames = 0;
    bool closed = false;  // the player closed the window
};

// Throws NoDisplayError / WindowError when no window can be opened, std::runtime_error
// when the screenshot cannot be written.
WindowRunResult RunWindowed(Engine& engine, const WindowRunOptions& options);

// What a program does once its windowed run is over (the window is closed by then): given the
// run's result, or the error that ended it or kept the window from opening, returns the
// program's exit code.
using WindowRunEnd = std::function<int(const WindowRunResult&, std::exception_ptr error)>;

// The same run with frames driven the platform's way (see PumpFrames): natively it returns
// `end`'s code when the run is over; in the browser it returns nullopt after the first frame's
// set-up, and the program exits with `end`'s code when the run is over.
std::optional<int> RunWindowed(Engine& engine, const WindowRunOptions& options, WindowRunEnd end);

}  // namespace engine
