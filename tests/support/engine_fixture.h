#pragma once
// A fresh engine context per test, with log capture and helpers to step frames.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/static_state.h"
#include "engine/core/transform.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    // Each test is a fresh process as far as game code can tell: static state reset.
    EngineTest() {
        engine::Log::SetStderrMinimumLevel(engine::LogLevel::Error);
        engine::StaticState::ResetAll();
    }

    // Replaces the build list with one scene built by `build` and loads it now.
    void LoadScene(std::function<void(engine::Scene&)> build, std::string name = "Test") {
        engine_.SetBuildList({{std::move(name), std::move(build)}});
        engine_.LoadSceneNow(0);
    }
    void Frames(int n, double dt = 1.0 / 60.0) { engine_.StepFrames(n, dt); }
    void Seconds(double s, double dt = 1.0 / 60.0) { engine_.StepSeconds(s, dt); }

    engine::LogCapture log_;
    engine::Engine engine_;
};

}  // namespace testing_support
