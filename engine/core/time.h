#pragma once
// Frame time as game code reads it. Values belong to the current engine context.

namespace engine {

class Time {
public:
    // Scaled frame time; during fixed steps, the fixed step.
    static float deltaTime();
    static float unscaledDeltaTime();
    // The frame's unscaled frame time, also inside a fixed step (where unscaledDeltaTime is
    // the step): for lengths counted in frames, whichever step asks.
    static float frameUnscaledDeltaTime();
    static float timeScale();
    // Negative or non-finite values are refused with std::invalid_argument.
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    // Frame times above this are clamped (a long stall must not fire seconds of game time).
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    // Seconds of scaled and unscaled time since the context started, at this frame.
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static int frameCount();
    static bool inFixedTimeStep();
};

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;
    double time = 0;
    double unscaledTime = 0;
    double fixedAccumulator = 0;
    // A frame runs at most this many fixed steps; time beyond them is dropped (and added up
    // here), so a tiny step or a long stall cannot keep one frame from ever ending.
    int maximumFixedStepsPerFrame = 32;
    double droppedFixedTime = 0;
    int frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
