// The game's sound as a headless run renders it (--audio-out), read back and analysed here:
// what is heard, not what the sequencer believes it sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/run_binary.h"
#include "support/test_paths.h"
#include "support/wav_analysis.h"

using namespace testing_support;

namespace {

constexpr double kAudioFrame = 1.0 / 60.0;
// Level 1's tempo, 120 bpm; its beat clock starts on the first frame, so beat n sounds at
// one frame + n half seconds.
constexpr double kLevel1Beat = 0.5;

// A drag of level 1's first marker, down at 2.5 s and up at 3 s.
const char* kGrabScript =
    "{\"at\": 2.5, \"down\": [865.6, 652.9]}\n"
    "{\"at\": 2.6, \"move\": [865.6, 700]}\n"
    "{\"at\": 2.8, \"move\": [865.6, 760]}\n"
    "{\"at\": 3.0, \"up\": [865.6, 780]}\n";

std::string WavFileBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AudioCommandLine : public ::testing::Test {
protected:
    // Renders `seconds` of level 1 into `wav`, with a fresh data directory each time.
    void Render(const std::string& wav, double seconds, const std::string& extra = "") {
        static int run = 0;
        const auto r = RunOrbdance("--headless --scene Level1 --seed 7 --seconds " + std::to_string(seconds) +
                                   " --data-dir " + (dir_ / ("data" + std::to_string(++run))) +
                                   " --audio-out " + wav + " " + extra);
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    TempDir dir_;
};

// Over half a minute of level 1 (the song loops at 16 s), the render's onsets fall on the
// beat clock's beats within 12 ms: nearly every beat is heard as one, and nearly every onset
// is a beat (against about 5 % by chance). The exceptions are where a loud effect, such as a
// sublevel's blame, covers the beat or adds onsets of its own.
TEST_F(AudioCommandLine, TheLevelsMusicIsOnTheBeatClocksBeats) {
    Render(dir_ / "level1.wav", 30);
    const auto wav = ReadWav(dir_ / "level1.wav");
    ASSERT_EQ(wav.sampleRate, 48000);
    ASSERT_NEAR(static_cast<double>(wav.mono.size()) / wav.sampleRate, 30.0, 0.01);
    const auto onsets = Onsets(wav);
    int onBeat = 0;
    for (double t : onsets) {
        const double beats = (t - kAudioFrame) / kLevel1Beat;
        if (std::abs(beats - std::round(beats)) * kLevel1Beat <= 0.012) ++onBeat;
    }
    int beats = 0, heard = 0;
    for (int n = 1; n * kLevel1Beat + kAudioFrame < 29.9; ++n, ++beats) {
        const double beat = n * kLevel1Beat + kAudioFrame;
        for (double t : onsets)
            if (std::abs(t - beat) <= 0.012) {
                ++heard;
                break;
            }
    }
    EXPECT_GE(heard, static_cast<int>(0.9 * beats)) << heard << " of " << beats << " beats heard";
    EXPECT_GE(onBeat, static_cast<int>(0.75 * static_cast<double>(onsets.size())))
        << onBeat << " of " << onsets.size() << " onsets on beats";
}

TEST_F(AudioCommandLine, TheSameScriptAndSeedRenderTheSameBytes) {
    const std::string script = dir_ / "grab.jsonl";
    WriteText(script, kGrabScript);
    Render(dir_ / "a.wav", 5, "--input-script " + script);
    Render(dir_ / "b.wav", 5, "--input-script " + script);
    const std::string a = WavFileBytes(dir_ / "a.wav");
    EXPECT_GT(a.size(), 5u * 48000 * 4);
    EXPECT_TRUE(a == WavFileBytes(dir_ / "b.wav"));
}

// The music is the same with and without the drag, so what differs is the grab and the
// release: it starts in the grab's frame and rises again in the release's.
TEST_F(AudioCommandLine, AGrabAndAReleaseAreHeardAtTheirFramesAndMuteIsSilence) {
    const std::string script = dir_ / "grab.jsonl";
    WriteText(script, kGrabScript);
    Render(dir_ / "plain.wav", 4);
    Render(dir_ / "drag.wav", 4, "--input-script " + script);
    const auto plain = ReadWav(dir_ / "plain.wav");
    auto drag = ReadWav(dir_ / "drag.wav");
    ASSERT_EQ(plain.mono.size(), drag.mono.size());
    std::size_t first = drag.mono.size();
    for (std::size_t i = 0; i < drag.mono.size(); ++i) {
        drag.mono[i] -= plain.mono[i];
        if (first == drag.mono.size() && std::abs(drag.mono[i]) > 1e-3f) first = i;
    }
    // The press is seen in the frame at 2.5 s, whose sound starts one frame earlier.
    const double grab = static_cast<double>(first) / drag.sampleRate;
    EXPECT_GE(grab, 2.5 - kAudioFrame - 0.002);
    EXPECT_LE(grab, 2.5 + 0.005);
    EXPECT_GT(PeakAbs(drag, 2.5 - kAudioFrame, 2.6), 0.05);
    const double beforeRelease = PeakAbs(drag, 2.9, 3.0 - kAudioFrame - 0.001);
    EXPECT_GT(PeakAbs(drag, 3.0 - kAudioFrame, 3.05), 4 * beforeRelease + 0.02);

    Render(dir_ / "mute.wav", 4, "--mute --input-script " + script);
    const auto mute = ReadWav(dir_ / "mute.wav");
    ASSERT_EQ(mute.mono.size(), plain.mono.size());
    EXPECT_EQ(PeakAbs(mute, 0, 4), 0.0);
}

// A minimise at 2 s and a restore at 3 s: game time stands still and the render is silent
// in between, the progress is stored at the minimise, and the music goes on afterwards.
TEST_F(AudioCommandLine, AScriptedMinimisePausesAndSilencesUntilTheRestore) {
    const std::string script = dir_ / "away.jsonl";
    WriteText(script, "{\"at\": 2.0, \"window\": \"minimise\"}\n{\"at\": 3.0, \"window\": \"restore\"}\n");
    const std::string data = dir_ / "away-data";
    const auto r =
        RunOrbdance("--headless --scene Level1 --seed 7 --seconds 4 --data-dir " + data + " --audio-out " +
                    (dir_ / "away.wav") + " --input-script " + script + " --report " + (dir_ / "away.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("paused in the background at 2.000 s; preferences stored"), std::string::npos)
        << r.output;
    EXPECT_NEAR(ReadJson(dir_ / "away.json")["time"].get<double>(), 3.0, 1e-3);
    const auto wav = ReadWav(dir_ / "away.wav");
    EXPECT_GT(PeakAbs(wav, 1.5, 2.0), 0.05);
    EXPECT_EQ(PeakAbs(wav, 2.0 + kAudioFrame, 3.0), 0.0);
    EXPECT_GT(PeakAbs(wav, 3.0 + kAudioFrame, 4.0), 0.05);
}

// The HUD's sound button silences music and effects from its click on, and the choice is
// stored: the next launch starts silent.
TEST_F(AudioCommandLine, TheSoundButtonMutesAndTheNextLaunchRemembers) {
    const std::string script = dir_ / "click.jsonl";
    WriteText(script, "{\"at\": 1.0, \"down\": [110, 1640]}\n{\"at\": 1.1, \"up\": [110, 1640]}\n");
    const std::string data = dir_ / "click-data";
    const std::string base = "--headless --scene Level1 --seed 7 --seconds 2 --data-dir " + data;
    ASSERT_EQ(
        RunOrbdance(base + " --audio-out " + (dir_ / "click.wav") + " --input-script " + script).exitCode, 0);
    const auto clicked = ReadWav(dir_ / "click.wav");
    EXPECT_GT(PeakAbs(clicked, 0.5, 1.0), 0.05);
    EXPECT_EQ(PeakAbs(clicked, 1.1 + kAudioFrame, 2.0), 0.0);
    EXPECT_EQ(ReadJson(data + "/preferences.json")["values"]["soundOn"]["int"], 0);
    ASSERT_EQ(RunOrbdance(base + " --audio-out " + (dir_ / "again.wav")).exitCode, 0);
    EXPECT_EQ(PeakAbs(ReadWav(dir_ / "again.wav"), 0, 2.0), 0.0);
}

// Silent, the synthesizers still play on: a muted session of the shipped level-1 run, by
// flag or by the sound button, never runs out of voices and logs no warning at all.
TEST_F(AudioCommandLine, AMutedSessionLogsNoSynthesizerWarnings) {
    const std::string session = std::string(SourceDir()) + "/content/input_scripts/level1_victory.jsonl";
    std::ifstream in(session);
    const std::string lines{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string pressed = dir_ / "pressed.jsonl";
    WriteText(pressed, "{\"at\": 0.5, \"down\": [55, 820]}\n{\"at\": 0.55, \"up\": [55, 820]}\n" + lines);
    const struct {
        const char* name;
        std::string args;
    } cases[] = {{"flag", "--mute --input-script " + session}, {"button", "--input-script " + pressed}};
    for (const auto& c : cases) {
        const std::string report = dir_ / (std::string(c.name) + ".json");
        const auto r =
            RunOrbdance("--headless --seed 7 --screen 540x960 --seconds 40 --data-dir " +
                        (dir_ / (std::string(c.name) + "-data")) + " --audio-out " +
                        (dir_ / (std::string(c.name) + ".wav")) + " --report " + report + " " + c.args);
        ASSERT_EQ(r.exitCode, 0) << c.name << r.output;
        EXPECT_EQ(ReadJson(report)["warnings"], 0) << c.name << r.output.substr(0, 2000);
        EXPECT_EQ(ReadJson(report)["scene"]["name"], "Level2") << c.name;
        EXPECT_EQ(PeakAbs(ReadWav(dir_ / (std::string(c.name) + ".wav")), 1, 40), 0.0) << c.name;
    }
}

// Sound off for five seconds and on again: from the frame of the click that turns it on, the
// render is the one a run that never muted makes, note for note, with nothing left
// hanging from the silent stretch.
TEST_F(AudioCommandLine, SoundTurnedOnAgainPlaysTheMusicWhereTheGameIs) {
    const std::string script = dir_ / "off-on.jsonl";
    WriteText(script,
              "{\"at\": 1.0, \"down\": [110, 1640]}\n{\"at\": 1.1, \"up\": [110, 1640]}\n"
              "{\"at\": 6.0, \"down\": [110, 1640]}\n{\"at\": 6.1, \"up\": [110, 1640]}\n");
    Render(dir_ / "plain.wav", 12);
    Render(dir_ / "off-on.wav", 12, "--input-script " + script);
    const auto plain = ReadWav(dir_ / "plain.wav");
    const auto offOn = ReadWav(dir_ / "off-on.wav");
    ASSERT_EQ(offOn.mono.size(), plain.mono.size());
    // A click is heard from the start of its frame's sound, one frame before its time.
    EXPECT_EQ(PeakAbs(offOn, 1.1, 6.1 - kAudioFrame - 0.001), 0.0);
    EXPECT_GT(PeakAbs(plain, 1.1, 6.1 - kAudioFrame - 0.001), 0.05);
    const auto from = static_cast<std::size_t>((6.1 - kAudioFrame) * plain.sampleRate);
    double worst = 0;
    for (std::size_t i = from; i < plain.mono.size(); ++i)
        worst = std::max(worst, double(std::abs(offOn.mono[i] - plain.mono[i])));
    EXPECT_LT(worst, 1e-3);
}

// The volumes stored in the sound settings apply in the shipped level: with the music at 0
// the render is silent until the grab, and with the effects at 0 the drag adds nothing.
TEST_F(AudioCommandLine, TheStoredVolumesApplyToMusicAndEffects) {
    const std::string script = dir_ / "grab.jsonl";
    WriteText(script, kGrabScript);
    auto stored = [&](const std::string& name, const std::string& fields) {
        const std::string data = dir_ / name;
        std::filesystem::create_directories(data);
        nlohmann::json prefs = {{"version", 1}, {"values", nlohmann::json::object()}};
        prefs["values"]["SoundSettings(Clone)"]["string"] = "{" + fields + "}";
        WriteText(data + "/preferences.json", prefs.dump());
        return "--headless --scene Level1 --seed 7 --seconds 4 --data-dir " + data;
    };
    ASSERT_EQ(RunOrbdance(stored("quiet-music", "\"musicVolume\": 0") + " --input-script " + script +
                          " --audio-out " + (dir_ / "quiet-music.wav"))
                  .exitCode,
              0);
    const auto quietMusic = ReadWav(dir_ / "quiet-music.wav");
    EXPECT_EQ(PeakAbs(quietMusic, 0, 2.5 - kAudioFrame - 0.001), 0.0);
    EXPECT_GT(PeakAbs(quietMusic, 2.5 - kAudioFrame, 2.6), 0.05);

    const std::string quietEffects = "\"musicVolume\": 1, \"effectsVolume\": 0";
    ASSERT_EQ(RunOrbdance(stored("quiet-effects", quietEffects) + " --input-script " + script +
                          " --audio-out " + (dir_ / "quiet-effects.wav"))
                  .exitCode,
              0);
    ASSERT_EQ(RunOrbdance(stored("music-only", quietEffects) + " --audio-out " + (dir_ / "music-only.wav"))
                  .exitCode,
              0);
    const std::string drag = WavFileBytes(dir_ / "quiet-effects.wav");
    EXPECT_GT(PeakAbs(ReadWav(dir_ / "music-only.wav"), 0, 4), 0.05);
    EXPECT_TRUE(drag == WavFileBytes(dir_ / "music-only.wav"));
}

// A SoundFont that is not there is one error; the run goes on and writes silence.
TEST_F(AudioCommandLine, AMissingSoundFontIsOneErrorAndSilence) {
    const auto r =
        RunOrbdanceWith("ORBDANCE_SOUNDFONT=" + (dir_ / "none.sf2"),
                        "--headless --scene Level1 --seconds 1 --data-dir " + (dir_ / "nosf") +
                            " --audio-out " + (dir_ / "nosf.wav") + " --report " + (dir_ / "nosf.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(ReadJson(dir_ / "nosf.json")["errors"], 1) << r.output;
    EXPECT_NE(r.output.find("no sound: cannot load the SoundFont"), std::string::npos) << r.output;
    const auto wav = ReadWav(dir_ / "nosf.wav");
    EXPECT_NEAR(static_cast<double>(wav.mono.size()) / 48000, 1.0, 0.01);
    EXPECT_EQ(PeakAbs(wav, 0, 1), 0.0);
}

}  // namespace

namespace {

// A copy of the content with level 1's tempo changed and level 2's music cut short.
TEST(AudioValidate, ReportsABrokenMusicFileAndATempoThatDisagreesWithTheBeatClock) {
    TempDir dir;
    const std::filesystem::path content = dir.path() / "content";
    std::filesystem::copy(std::string(SourceDir()) + "/content", content,
                          std::filesystem::copy_options::recursive);
    std::string scene = WavFileBytes((content / "scenes/level1.json").string());
    const std::string bpm = "\"bpm\": 120";  // the level's parameter of its beat prefab
    ASSERT_NE(scene.find(bpm), std::string::npos);
    scene.replace(scene.find(bpm), bpm.size(), "\"bpm\": 96");
    WriteText((content / "scenes/level1.json").string(), scene);
    WriteText((content / "music/level2.mid").string(),
              WavFileBytes((content / "music/level2.mid").string()).substr(0, 60));

    const auto r = RunOrbdance("validate --content " + content.string());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("music/level2.mid"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("plays at 120 bpm at tick 0, but the BeatHolder beside it has 96"),
              std::string::npos)
        << r.output;
}

}  // namespace
