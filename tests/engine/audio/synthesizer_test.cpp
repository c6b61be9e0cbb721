// The synthesizer back end, whichever the build has: FluidSynth natively, the bridge into the
// browser's FluidSynth in the web build (run under Node).
#include "engine/audio/synthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/test_paths.h"

using namespace engine;

namespace {

constexpr int kRate = 48000;

std::vector<float> Render(Synthesizer& synth, int frames, float gain = 1.f) {
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    // Uneven pieces, as a device's buffers and the commands between them cut the stream.
    for (int done = 0, piece = 37; done < frames; done += piece, piece = piece * 3 % 1500 + 1)
        synth.MixInto(out.data() + 2 * done, std::min(piece, frames - done), gain);
    return out;
}

float Peak(const std::vector<float>& out) {
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::abs(v));
    return peak;
}

// The fundamental, in Hz, of the left channel from `from` on: the shortest lag between 50 Hz
// and 2 kHz whose autocorrelation peaks near the strongest one (a longer lag, a whole number of
// periods, correlates as well and would read an octave low).
double Pitch(const std::vector<float>& out, int from) {
    const int window = kRate / 10, shortest = kRate / 2000, longest = kRate / 50;
    std::vector<double> sums(longest + 2);
    for (int lag = shortest - 1; lag <= longest + 1; ++lag)
        for (int i = from; i < from + window; ++i) sums[lag] += out[2 * i] * out[2 * (i + lag)];
    const double best = *std::max_element(sums.begin() + shortest, sums.begin() + longest + 1);
    for (int lag = shortest; lag <= longest; ++lag)
        if (sums[lag] >= 0.9 * best && sums[lag] >= sums[lag - 1] && sums[lag] >= sums[lag + 1])
            return double(kRate) / lag;
    return 0;
}

// A note sounds on both channels at its key's pitch, for a melodic program and whatever the
// pieces the stream is rendered in.
TEST(Synthesizer, ANoteSoundsAtItsPitch) {
    struct Case {
        int program, key;
        double hertz;
    };
    for (const Case& c : {Case{0, 69, 440.0}, Case{0, 57, 220.0}, Case{73, 76, 659.26}, Case{48, 60, 261.63},
                          Case{33, 40, 82.41}}) {
        Synthesizer synth(DefaultSoundFont(), kRate);
        synth.Send(0xC0, static_cast<std::uint8_t>(c.program), 0);
        synth.Send(0x90, static_cast<std::uint8_t>(c.key), 100);
        const std::vector<float> out = Render(synth, kRate / 2);
        float left = 0, right = 0;
        for (std::size_t i = 0; i < out.size(); i += 2) {
            left = std::max(left, std::abs(out[i]));
            right = std::max(right, std::abs(out[i + 1]));
        }
        EXPECT_GT(left, 0.005f) << "program " << c.program << " key " << c.key;
        EXPECT_GT(right, 0.005f) << "program " << c.program << " key " << c.key;
        EXPECT_NEAR(Pitch(out, kRate / 10), c.hertz, c.hertz * 0.02)
            << "program " << c.program << " key " << c.key;
    }
}

// Every way a note ends leaves silence once its release is over; gain scales what is added
// and 0 adds nothing.
TEST(Synthesizer, NotesEndAndGainScales) {
    struct Case {
        const char* name;
        void (*end)(Synthesizer&);
    };
    const Case cases[] = {
        {"note off", [](Synthesizer& s) { s.Send(0x80, 60, 0); }},
        {"note on at velocity 0", [](Synthesizer& s) { s.Send(0x90, 60, 0); }},
        {"all notes off", [](Synthesizer& s) { s.AllNotesOff(); }},
    };
    for (const Case& c : cases) {
        Synthesizer synth(DefaultSoundFont(), kRate);
        synth.Send(0x90, 60, 110);
        EXPECT_GT(Peak(Render(synth, kRate / 4)), 0.005f) << c.name;
        c.end(synth);
        Render(synth, 2 * kRate);
        EXPECT_LT(Peak(Render(synth, kRate / 10)), 1e-4f) << c.name;
    }

    Synthesizer a(DefaultSoundFont(), kRate), b(DefaultSoundFont(), kRate);
    for (Synthesizer* s : {&a, &b}) s->Send(0x90, 64, 100);
    const std::vector<float> full = Render(a, kRate / 4), quarter = Render(b, kRate / 4, 0.25f);
    float worst = 0;
    for (std::size_t i = 0; i < full.size(); ++i)
        worst = std::max(worst, std::abs(0.25f * full[i] - quarter[i]));
    EXPECT_GT(Peak(full), 0.005f);
    EXPECT_LT(worst, 1e-6f);
    std::vector<float> untouched(2 * 512, 0.5f);
    a.MixInto(untouched.data(), 512, 0.f);
    EXPECT_EQ(*std::min_element(untouched.begin(), untouched.end()), 0.5f);
    EXPECT_EQ(*std::max_element(untouched.begin(), untouched.end()), 0.5f);
}

// A SoundFont that cannot be used is one exception that names the file.
TEST(Synthesizer, AnUnusableSoundFontThrowsNamingIt) {
    for (const std::string& path :
         {std::string("/no/such/font.sf2"), std::string(testing_support::SourceDir()) + "/README.md"}) {
        try {
            Synthesizer synth(path, kRate);
            ADD_FAILURE() << path << " loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

}  // namespace
