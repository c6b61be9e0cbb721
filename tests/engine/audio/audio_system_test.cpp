#include "engine/audio/audio_system.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/time.h"
#include "support/run_binary.h"
#include "support/wav_analysis.h"

using namespace engine;
using testing_support::ReadWav;

namespace {

// A kick drum on every beat, `beats` long.
std::shared_ptr<const MidiSong> KickEveryBeat(int beats = 4) {
    auto song = std::make_shared<MidiSong>();
    song->ticksPerQuarter = 480;
    for (int b = 0; b < beats; ++b) {
        song->messages.push_back({static_cast<std::uint32_t>(b * 480), 0x99, 36, 120});
        song->messages.push_back({static_cast<std::uint32_t>(b * 480 + 120), 0x89, 36, 0});
    }
    song->lengthTicks = static_cast<std::uint32_t>(beats * 480);
    return song;
}

class AudioSystemTest : public ::testing::Test {
protected:
    void Open() {
        AudioOpenOptions options;
        options.wavFile = wavPath_;
        audio_.Open(options);
    }
    testing_support::WavSound Finish() {
        EXPECT_TRUE(audio_.Close());
        return ReadWav(wavPath_);
    }
    testing_support::TempDir dir_;
    std::string wavPath_ = dir_ / "out.wav";
    Engine engine_;
    AudioSystem& audio_ = engine_.GetSystem<AudioSystem>();
};

// The music's beats sit on n x beatLength of scaled time: at time scale 2 they come twice as
// often in the render, and at time scale 0 the render is silent and picks up where it was.
TEST_F(AudioSystemTest, MusicFollowsScaledTimeAndIsSilentWhilePaused) {
    Open();
    ASSERT_NE(AudioSystem::Active(), nullptr);
    audio_.PlayMusic(KickEveryBeat(), 0.25, 0.0);
    engine_.StepSeconds(2.0);
    Time::SetTimeScale(2.f);
    engine_.StepSeconds(2.0);
    Time::SetTimeScale(0.f);
    engine_.StepSeconds(1.0);
    Time::SetTimeScale(1.f);
    engine_.StepSeconds(1.0);
    const auto wav = Finish();
    ASSERT_EQ(wav.sampleRate, 48000);
    ASSERT_NEAR(static_cast<double>(wav.mono.size()) / wav.sampleRate, 6.0, 0.02);

    std::vector<double> expected;
    // The detector needs 20 ms before an onset, so the beat at 0 is not looked for.
    for (double t = 0.25; t < 2.0 - 1e-9; t += 0.25) expected.push_back(t);
    for (double t = 2.0; t < 4.0 - 1e-9; t += 0.125) expected.push_back(t);
    for (double t = 5.0; t < 6.0 - 0.1; t += 0.25) expected.push_back(t);
    const auto onsets = testing_support::Onsets(wav, 0.08);
    ASSERT_EQ(onsets.size(), expected.size()) << testing::PrintToString(onsets);
    for (std::size_t i = 0; i < onsets.size(); ++i) EXPECT_NEAR(onsets[i], expected[i], 0.004) << i;
    EXPECT_EQ(testing_support::PeakAbs(wav, 4.02, 5.0), 0.0);
}

// Effects play on their own synthesizer: an effect neither shifts nor changes the music.
TEST_F(AudioSystemTest, AnEffectLeavesTheMusicAsItWas) {
    std::vector<float> plain;
    for (bool withEffect : {false, true}) {
        Engine engine;
        auto& audio = engine.GetSystem<AudioSystem>();
        AudioOpenOptions options;
        options.wavFile = dir_ / (withEffect ? "fx.wav" : "plain.wav");
        audio.Open(options);
        audio.PlayMusic(KickEveryBeat(8), 0.5, 0.0);
        engine.StepSeconds(1.0);
        if (withEffect) {
            audio.PlayEffectNote(3, 58, 43, 110, 0.3);
            audio.PlayEffectNote(3, 58, 42, 110, 0.3, 0.33);
        }
        engine.StepSeconds(6.0);
        ASSERT_TRUE(audio.Close());
        const auto wav = ReadWav(*options.wavFile);
        // The effect is heard, and once it has died away the mix is the music alone again.
        const std::size_t after = static_cast<std::size_t>(4.0 * wav.sampleRate);
        if (!withEffect) {
            plain.assign(wav.mono.begin() + static_cast<long>(after), wav.mono.end());
            continue;
        }
        ASSERT_EQ(wav.mono.size() - after, plain.size());
        double worst = 0;
        for (std::size_t i = 0; i < plain.size(); ++i)
            worst = std::max(worst, double(std::abs(wav.mono[after + i] - plain[i])));
        EXPECT_LT(worst, 1e-3);
    }
}

}  // namespace
