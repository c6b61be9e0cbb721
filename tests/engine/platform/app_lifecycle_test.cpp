#include "engine/platform/app_lifecycle.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/core/input.h"
#include "engine/core/player_prefs.h"
#include "engine/core/preferences.h"
#include "engine/core/time.h"
#include "support/run_binary.h"
#include "support/wav_analysis.h"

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

// A focus loss only mutes, and only while the stored preference asks for it (the default).
TEST_F(AppLifecycleTest, AFocusLossMutesUnlessThePreferenceSaysOtherwise) {
    for (int muteOnFocusLoss : {1, 0}) {
        Engine engine;
        engine.SetPreferences(std::make_unique<Preferences>(dir_ / "focus.json"));
        PlayerPrefs::SetInt(AppLifecycle::kMuteOnFocusLossKey, muteOnFocusLoss);
        auto& audio = engine.GetSystem<AudioSystem>();
        AudioOpenOptions options;
        options.wavFile = dir_ / "focus.wav";
        audio.Open(options);
        audio.PlayEffectNote(0, 19, 60, 100, 3.0);  // a held organ note
        engine.StepSeconds(0.5);
        engine.GetSystem<AppLifecycle>().Handle(AppEvent::FocusLost, engine.input());
        engine.StepSeconds(0.5);
        engine.GetSystem<AppLifecycle>().Handle(AppEvent::FocusGained, engine.input());
        engine.StepSeconds(0.5);
        EXPECT_EQ(Time::timeScale(), 1.f);
        ASSERT_TRUE(audio.Close());
        const auto wav = testing_support::ReadWav(dir_ / "focus.wav");
        EXPECT_GT(testing_support::PeakAbs(wav, 0.2, 0.5), 0.01);
        EXPECT_GT(testing_support::PeakAbs(wav, 1.05, 1.5), 0.01);
        if (muteOnFocusLoss)
            EXPECT_EQ(testing_support::PeakAbs(wav, 0.52, 1.0), 0.0);
        else
            EXPECT_GT(testing_support::PeakAbs(wav, 0.52, 1.0), 0.01);
    }
}

}  // namespace
