// The finale's sound through the real binary, on the shipped level-1 session: what its taps
// sound like in the render, and that a press of the HUD's sound button is not one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/dump_objects.h"
#include "support/run_binary.h"
#include "support/test_paths.h"
#include "support/wav_analysis.h"

using namespace testing_support;

namespace {

constexpr double kFinaleSoundFrame = 1.0 / 60.0;
// The sound button's centre on the session's 540×960 screen.
constexpr const char* kFinaleSoundButton = "[55, 820]";

std::string FinaleSoundSession() {
    return std::string(SourceDir()) + "/content/input_scripts/level1_victory.jsonl";
}

std::vector<std::string> FinaleSoundLines() {
    std::ifstream in(FinaleSoundSession());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// Times of the finale's taps: the session's presses on the tap spot before the victory button.
std::vector<double> FinaleTapTimes() {
    std::vector<double> taps;
    for (const auto& line : FinaleSoundLines()) {
        const auto j = nlohmann::json::parse(line);
        if (j.contains("down") && j["down"] == nlohmann::json::parse("[270, 380]")) taps.push_back(j["at"]);
    }
    return taps;
}

// A data directory whose stored sound settings are `fields` (a JSON object's members).
std::string FinaleSoundData(const TempDir& dir, const std::string& name, const std::string& fields) {
    const std::string data = dir / name;
    std::filesystem::create_directories(data);
    nlohmann::json prefs = {{"version", 1}, {"values", nlohmann::json::object()}};
    prefs["values"]["SoundSettings(Clone)"]["string"] = "{" + fields + "}";
    WriteText(data + "/preferences.json", prefs.dump());
    return data;
}

// The strongest period in [from, to) s between minHz and maxHz, by normalised
// autocorrelation; the shortest lag within 90 % of the best, so an octave below is not taken.
double FinaleSoundPitch(const WavSound& s, double from, double to, double minHz, double maxHz) {
    const auto a = static_cast<std::size_t>(from * s.sampleRate),
               b = static_cast<std::size_t>(to * s.sampleRate);
    const auto minLag = static_cast<std::size_t>(s.sampleRate / maxHz);
    const auto maxLag = static_cast<std::size_t>(s.sampleRate / minHz);
    std::vector<double> r(maxLag + 1, 0.0);
    double best = 0;
    for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (std::size_t i = a; i + lag < b; ++i) {
            xy += double(s.mono[i]) * s.mono[i + lag];
            xx += double(s.mono[i]) * s.mono[i];
            yy += double(s.mono[i + lag]) * s.mono[i + lag];
        }
        r[lag] = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
        best = std::max(best, r[lag]);
    }
    for (std::size_t lag = minLag; lag <= maxLag; ++lag)
        if (r[lag] >= 0.9 * best) return s.sampleRate / static_cast<double>(lag);
    return 0;
}

// With the music's volume stored at 0, the finale's counted taps (every one before the tenth,
// which wins) are heard at their frames, each at a pitch no lower than the one before and the
// ninth far above the first: the bar's fill raises them over two octaves.
TEST(FinaleSoundCommandLine, EachCountedTapIsHeardAndTheirPitchRisesWithTheBar) {
    TempDir dir;
    const auto data = FinaleSoundData(dir, "data", "\"musicVolume\": 0");
    const auto r = RunOrbdance("--headless --seed 7 --screen 540x960 --seconds 25.5 --data-dir " + data +
                               " --input-script " + FinaleSoundSession() + " --audio-out " + (dir / "f.wav"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto wav = ReadWav(dir / "f.wav");
    const auto taps = FinaleTapTimes();
    ASSERT_EQ(taps.size(), 10u);
    std::vector<double> pitches;
    for (std::size_t i = 0; i + 1 < taps.size(); ++i) {
        SCOPED_TRACE(i + 1);
        // The tap is seen in its frame, whose sound starts one frame earlier.
        const double start = taps[i] - kFinaleSoundFrame;
        // The previous tap still rings a little: the new one is a sharp rise above it.
        const double before = PeakAbs(wav, start - 0.05, start - 0.002);
        EXPECT_GT(PeakAbs(wav, start, start + 0.05), std::max(0.05, 3 * before)) << "the tap is heard";
        pitches.push_back(FinaleSoundPitch(wav, start + 0.01, start + 0.07, 150, 1500));
        if (i > 0) {
            EXPECT_GE(pitches[i], pitches[i - 1] * 0.97) << pitches[i - 1] << " then " << pitches[i];
        }
    }
    // Keys 62 and 82: a ratio of 3.2.
    EXPECT_GT(pitches.back(), 2.5 * pitches.front()) << pitches.front() << " to " << pitches.back();
}

// A press of the sound button between the first two taps switches the sound off but leaves
// the tap bar and the time scale as they are without it, frame for frame.
TEST(FinaleSoundCommandLine, APressOfTheSoundButtonIsNotAFinaleTap) {
    TempDir dir;
    const auto taps = FinaleTapTimes();
    ASSERT_GE(taps.size(), 2u);
    const double press = taps[0] + 0.15;
    std::string withPress;
    bool added = false;
    for (const auto& line : FinaleSoundLines()) {
        if (!added && nlohmann::json::parse(line)["at"].get<double>() > press) {
            withPress += "{\"at\": " + std::to_string(press) + ", \"down\": " + kFinaleSoundButton + "}\n";
            withPress +=
                "{\"at\": " + std::to_string(press + 0.05) + ", \"up\": " + kFinaleSoundButton + "}\n";
            added = true;
        }
        withPress += line + "\n";
    }
    WriteText(dir / "press.jsonl", withPress);
    const int frame = static_cast<int>(std::ceil((press + 0.05) * 60)) + 2;

    struct Run {
        std::string script, name;
        double bar = -1, timeScale = -1;  // the bar as its fill's centre
        int soundOn = -1;
    };
    std::vector<Run> runs = {{FinaleSoundSession(), "plain"}, {dir / "press.jsonl", "press"}};
    for (auto& run : runs) {
        const std::string data = dir / (run.name + "-data");
        const auto r =
            RunOrbdance("--headless --seed 7 --screen 540x960 --frames " + std::to_string(frame) +
                        " --data-dir " + data + " --input-script " + run.script + " --report " +
                        (dir / (run.name + ".json")) + " --dump " + (dir / (run.name + "-dump.json")));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        run.timeScale = ReadJson(dir / (run.name + ".json"))["timeScale"];
        const auto dump = ReadJson(dir / (run.name + "-dump.json"));
        // The bar's fill grows from its left end: its centre tells the bar's value.
        const auto* fill = FindObject(dump["objects"], "TapPowerBar");
        ASSERT_TRUE(fill);
        fill = FindObject((*fill)["children"], "Fill");
        ASSERT_TRUE(fill);
        run.bar = (*fill)["position"][0];
        const auto prefs = ReadJson(data + "/preferences.json");
        run.soundOn = prefs["values"].contains("soundOn") ? prefs["values"]["soundOn"]["int"].get<int>() : 1;
    }
    EXPECT_EQ(runs[1].soundOn, 0) << "the press reached the sound button";
    EXPECT_EQ(runs[0].soundOn, 1);
    EXPECT_EQ(runs[1].bar, runs[0].bar);
    EXPECT_GT(runs[0].timeScale, 1.0) << "the first tap's speed-up is still there";
    EXPECT_EQ(runs[1].timeScale, runs[0].timeScale);
}

}  // namespace
