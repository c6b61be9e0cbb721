#include "engine/platform/app_lifecycle.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "engine/core/input.h"
#include "engine/core/player_prefs.h"
#include "engine/core/preferences.h"
#include "engine/core/time.h"
#include "support/run_binary.h"

using namespace engine;

namespace {

std::string ReadAll(const std::string& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AppLifecycleTest : public ::testing::Test {
protected:
    AppLifecycleTest() { engine_.SetPreferences(std::make_unique<Preferences>(prefsFile_)); }
    void Send(AppEvent e) { engine_.GetSystem<AppLifecycle>().Handle(e, engine_.input()); }
    testing_support::TempDir dir_;
    std::string prefsFile_ = dir_ / "preferences.json";
    Engine engine_;
};

// Sent away, the game stores its progress at once, lets go of the pointer and keeps game
// time at 0 even against code that writes the time scale each frame; back, it has the time
// scale it left with.
TEST_F(AppLifecycleTest, TheBackgroundPausesReleasesStoresAndTheReturnResumes) {
    for (AppEvent away : {AppEvent::Minimise, AppEvent::Background}) {
        Time::SetTimeScale(1.5f);
        PlayerPrefs::SetInt("level", 3);
        Input::Inject({RawInputEvent::Kind::PointerDown, {10, 10}});
        engine_.Step(0.1);
        ASSERT_TRUE(Input::GetMouseButton(0));
        Send(away);
        EXPECT_NE(ReadAll(prefsFile_).find("\"level\""), std::string::npos);
        const double before = Time::timeAsDouble();
        // Inside each frame, as a finale speed-up sinking back to 1 would.
        const auto writer = engine_.AddPhaseHook(FramePhase::Tweens, [] { Time::SetTimeScale(1.f); });
        engine_.StepFrames(5, 0.1);
        engine_.RemovePhaseHook(writer);
        EXPECT_FALSE(Input::GetMouseButton(0));
        EXPECT_DOUBLE_EQ(Time::timeAsDouble(), before);
        Send(away == AppEvent::Minimise ? AppEvent::Restore : AppEvent::Foreground);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.5f);
        engine_.Step(0.1);
        EXPECT_NEAR(Time::timeAsDouble() - before, 0.15, 1e-6);
    }
}

}  // namespace
