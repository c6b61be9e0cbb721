#include "engine/platform/input_recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/static_state.h"
#include "engine/core/time.h"
#include "engine/platform/headless_driver.h"
#include "support/engine_fixture.h"
#include "support/run_binary.h"

using namespace engine;

namespace {

using Kind = InputScriptEvent::Kind;

InputScriptEvent Event(Kind kind, bool byFrame, double at, long long frame, float x, float y,
                       KeyCode key = KeyCode::None) {
    InputScriptEvent e;
    e.kind = kind;
    e.byFrame = byFrame;
    e.at = at;
    e.frame = frame;
    e.x = x;
    e.y = y;
    e.key = key;
    return e;
}

TEST(InputScriptFormat, EveryLineReadsBackToTheSameEventBitForBit) {
    // Sums of frame steps and fractional pixels are what a recording holds; a digit lost on
    // the way would move a replayed event to another frame or another place.
    std::vector<InputScriptEvent> events = {
        Event(Kind::Down, false, 0.1 + 0.2, 0, 433.5f, 0.1f),
        Event(Kind::Move, false, 1.0 / 3.0, 0, -3.25f, 1e-7f),
        Event(Kind::Key, true, 0, 7, 0, 0, KeyCode::R),
        Event(Kind::Up, true, 0, 123456789012LL, 1079.999f, 1919.5f),
        Event(Kind::Key, false, 2.0, 0, 0, 0, KeyCode::F12),
        Event(Kind::Window, false, 2.5, 0, 0, 0),
    };
    events.back().window = AppEvent::FocusGained;
    std::string text;
    for (const auto& e : events) text += FormatInputScriptLine(e) + "\n";
    const InputScript back = InputScript::Parse(text, "written.jsonl");
    ASSERT_EQ(back.events.size(), events.size()) << text;
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(text);
        const auto& a = events[i];
        const auto& b = back.events[i];
        EXPECT_EQ(b.kind, a.kind);
        EXPECT_EQ(b.byFrame, a.byFrame);
        if (a.byFrame)
            EXPECT_EQ(b.frame, a.frame);
        else
            EXPECT_EQ(b.at, a.at);
        if (a.kind == Kind::Key) {
            EXPECT_EQ(b.key, a.key);
        } else if (a.kind == Kind::Window) {
            EXPECT_EQ(b.window, a.window);
        } else {
            EXPECT_EQ(b.x, a.x);
            EXPECT_EQ(b.y, a.y);
        }
    }
    EXPECT_EQ(FormatInputScriptLine(events[2]), R"({"frame": 7, "key": "R"})");
}

// What the game saw of the pointer and keys, frame by frame.
struct InputSeen : Component {
    std::vector<std::string> seen;
    void Update() override {
        const auto p = Input::mousePosition();
        const std::string at =
            std::to_string(Time::frameCount()) + "@" + std::to_string(p.x) + "," + std::to_string(p.y);
        if (Input::GetMouseButtonDown(0)) seen.push_back("down " + at);
        if (Input::GetMouseButton(0)) seen.push_back("held " + at);
        if (Input::GetMouseButtonUp(0)) seen.push_back("up " + at);
        if (Input::GetKeyDown(KeyCode::R)) seen.push_back("R " + at);
    }
};

// One run in a context of its own: what the game saw while `drive` ran it.
std::vector<std::string> Session(const std::function<void(Engine&)>& drive) {
    StaticState::ResetAll();
    Engine engine;
    Ref<InputSeen> seen;
    engine.SetBuildList(
        {{"Test", [&](Scene&) { seen = GameObject::Create("Seen")->AddComponent<InputSeen>(); }}});
    engine.LoadSceneNow(0);
    drive(engine);
    return seen->seen;
}

TEST(InputRecorder, ARecordedSessionReplaysToWhatTheGameSawWhoeverQueuedTheInput) {
    testing_support::TempDir dir;
    const std::string file = dir / "session.jsonl";
    const auto original = Session([&](Engine& engine) {
        InputRecorder recorder(engine, file, InputRecorder::Clock::Frames);
        // A feeder (a bot) and events queued straight into the input (a window) both count,
        // several in one frame as well.
        engine.input().SetFeeder([&](InputState& input) {
            const long long f = engine.time().frameCount;
            if (f == 3) input.Queue({RawInputEvent::Kind::PointerDown, {10.25f, 20.5f}});
            if (f > 3 && f < 8) input.Queue({RawInputEvent::Kind::PointerMove, {10.25f + f, 20.5f}});
            if (f == 8) {
                input.Queue({RawInputEvent::Kind::PointerUp, {30.f, 40.f}});
                input.Queue({RawInputEvent::Kind::PointerDown, {31.f, 41.f}});
            }
            if (f == 9) input.Queue({RawInputEvent::Kind::PointerUp, {31.f, 41.f}});
        });
        engine.StepFrames(5);
        Input::Inject({RawInputEvent::Kind::Key, {0, 0}, KeyCode::R});
        // The window is minimised between two frames: the held pointer is let go.
        engine.GetSystem<AppLifecycle>().Handle(AppEvent::Minimise, engine.input());
        engine.StepFrames(1);
        engine.GetSystem<AppLifecycle>().Handle(AppEvent::Restore, engine.input());
        engine.StepFrames(6);
        engine.input().SetFeeder(nullptr);
        EXPECT_EQ(recorder.eventsWritten(), 12u);
        EXPECT_TRUE(recorder.ok());
    });
    // Pressed on 3, let go by the minimise on 6, the feeder's release on 8 with a new press,
    // released on 9; the key on 6.
    ASSERT_EQ(original.size(), 10u) << testing::PrintToString(original);

    const auto replayed = Session([&](Engine& engine) {
        HeadlessRunOptions replay;
        replay.frames = 12;
        replay.script = InputScript::LoadFile(file);
        RunHeadless(engine, replay);
    });
    EXPECT_EQ(replayed, original);
}

class InputRecorderTest : public testing_support::EngineTest {
protected:
    testing_support::TempDir dir_;
};

TEST_F(InputRecorderTest, ARealTimeSessionIsWrittenInSecondsOfUnscaledTime) {
    const std::string file = dir_ / "window.jsonl";
    LoadScene([](Scene&) {});
    {
        InputRecorder recorder(engine_, file, InputRecorder::Clock::Seconds);
        Frames(2, 0.0173);  // uneven frames, as a window's are
        Input::Inject({RawInputEvent::Kind::PointerDown, {5, 6}});
        Frames(1, 0.0211);
    }
    Input::Inject({RawInputEvent::Kind::PointerUp, {5, 6}});  // after the recorder: not written
    Frames(1);
    const auto script = InputScript::LoadFile(file);
    ASSERT_EQ(script.events.size(), 1u);
    EXPECT_FALSE(script.events[0].byFrame);
    EXPECT_EQ(script.events[0].at, 0.0173 + 0.0173 + 0.0211);
}

TEST(InputRecorderFile, AnUnwritablePathIsRefusedAtOnce) {
    Engine engine;
    EXPECT_THROW(InputRecorder(engine, "/nonexistent-dir/x.jsonl", InputRecorder::Clock::Frames),
                 std::runtime_error);
}

}  // namespace
