/*
 * Runs the engine from an input script without a window, and checks on which frame each event
 * reaches a component and what ends a run: a frame count, a length in seconds or a stop flag.
 */
#include "engine/platform/headless_driver.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/input.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

struct PointerLog : Component {
    std::vector<std::string> seen;
    void Update() override {
        const auto p = Input::mousePosition();
        const std::string at = std::to_string(Time::frameCount()) + "@" + std::to_string(int(p.x)) + "," +
                               std::to_string(int(p.y));
        if (Input::GetMouseButtonDown(0)) seen.push_back("down " + at);
        if (Input::GetMouseButtonUp(0)) seen.push_back("up " + at);
        if (Input::GetKeyDown(KeyCode::R)) seen.push_back("R " + at);
        // The bool adds 0 or 1, so this counts the frames on which the button was down.
        held += Input::GetMouseButton(0);
    }
    int held = 0;
};

class HeadlessDriverTest : public testing_support::EngineTest {};

TEST_F(HeadlessDriverTest, ScriptEventsArriveOnTheFirstFrameAtOrAfterTheirTime) {
    Ref<PointerLog> log;
    LoadScene([&](Scene&) { log = GameObject::Create("L")->AddComponent<PointerLog>(); });
    HeadlessRunOptions run;
    run.frames = 120;
    // Times may be given in seconds or as a frame. The move leaves no log entry of its own, but
    // its position shows in the later ones, even for the key, which carries none.
    run.script = InputScript::Parse(
        "{\"at\": 0.25, \"down\": [540, 800]}\n"
        "{\"frame\": 20, \"move\": [600, 820]}\n"
        "{\"at\": 0.5, \"up\": [600, 820]}\n"
        "{\"at\": 1.0, \"key\": \"R\"}\n",
        "drag.jsonl");
    EXPECT_EQ(RunHeadless(engine_, run), 120);
    // 0.25 s at 1/60 s steps is frame 15; 0.5 s is frame 30; 1 s is frame 60.
    EXPECT_EQ(log->seen, (std::vector<std::string>{"down 15@540,800", "up 30@600,820", "R 60@600,820"}));
    EXPECT_EQ(log->held, 15);  // frames 15..29
}

TEST_F(HeadlessDriverTest, StopsAfterSecondsOrWhenAskedTo) {
    LoadScene([](Scene&) {});
    HeadlessRunOptions run;
    run.seconds = 0.5;
    run.dt = 0.1;
    // 0.5 s in steps of 0.1 s makes 5 frames.
    EXPECT_EQ(RunHeadless(engine_, run), 5);
    std::atomic<bool> stop{true};
    HeadlessRunOptions forever;
    forever.stop = &stop;
    // The flag is already set when the run begins, and it is looked at before the first frame, so
    // no frame runs.
    EXPECT_EQ(RunHeadless(engine_, forever), 0);
}

}  // namespace
