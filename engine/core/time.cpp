/*
 * Forwards each call to the TimeState of the current engine, fetched anew, so no time is stored
 * here. The setters check their argument before writing, so a refused value leaves the state as it
 * was. Changing the time scale does not recompute the frame times already held.
 */
#include "engine/core/time.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"

namespace engine {
namespace {
TimeState& T() {
    return Engine::Current().time();
}
}  // namespace

float Time::deltaTime() {
    return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime;
}
float Time::unscaledDeltaTime() {
    // The time scale plays no part inside a fixed step: this and deltaTime both return the step,
    // 0.02 by default.
    return T().inFixedStep ? T().fixedDeltaTime : T().unscaledDeltaTime;
}
float Time::frameUnscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
float Time::timeScale() {
    return T().timeScale;
}

void Time::SetTimeScale(float scale) {
    // NaN is not below zero, so isfinite has to catch it; a scale of zero passes.
    if (!std::isfinite(scale) || scale < 0)
        throw std::invalid_argument("time scale must be a non-negative number, got " + std::to_string(scale));
    T().timeScale = scale;
}

float Time::fixedDeltaTime() {
    return T().fixedDeltaTime;
}

void Time::SetFixedDeltaTime(float step) {
    if (!std::isfinite(step) || step <= 0)
        throw std::invalid_argument("physics step must be positive, got " + std::to_string(step));
    T().fixedDeltaTime = step;
}

float Time::maximumDeltaTime() {
    return T().maximumDeltaTime;
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0)
        throw std::invalid_argument("maximum frame time must be positive, got " + std::to_string(seconds));
    T().maximumDeltaTime = seconds;
}

float Time::time() {
    // Narrowing costs precision as time grows: from 131072 seconds on, neighbouring floats are
    // 1/64 second apart.
    return static_cast<float>(T().time);
}
double Time::timeAsDouble() {
    return T().time;
}
float Time::unscaledTime() {
    return static_cast<float>(T().unscaledTime);
}
double Time::unscaledTimeAsDouble() {
    return T().unscaledTime;
}
int Time::frameCount() {
    return T().frameCount;
}
bool Time::inFixedTimeStep() {
    return T().inFixedStep;
}

}  // namespace engine
