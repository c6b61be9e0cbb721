/*
 * Turns MIDI channel messages into stereo float samples with FluidSynth. The constructor routes
 * the library's log, creates the synth from finished settings, loads the SoundFont and sizes the
 * scratch buffers. After that, Send and AllNotesOff change which voices sound, and MixInto renders
 * them and adds the result to the caller's buffer. All of them work on the one synth held in Impl,
 * and FluidSynth's own API locking is switched off, so calls on one object must not overlap.
 */
#include "engine/audio/synthesizer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {

constexpr int kSynthBlock = 512;

// While a SoundFont loads, FluidSynth's complaints are gathered into the one error the
// caller reports instead of becoming several log lines.
thread_local std::string* synthesizerCapture = nullptr;

// Lower levels are more severe, so `<= FLUID_ERR` takes in panics too. During a capture only the
// first error is kept, and everything else is dropped.
void SynthesizerLog(int level, const char* message, void*) {
    if (synthesizerCapture) {
        if (level <= FLUID_ERR && synthesizerCapture->empty()) *synthesizerCapture = message;
        return;
    }
    if (level <= FLUID_ERR)
        Log::Error("synthesizer: {}", message);
    else if (level == FLUID_WARN)
        Log::Warning("synthesizer: {}", message);
}

// FluidSynth's log functions are process-wide, so one registration serves every synthesizer.
void RouteSynthesizerLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, SynthesizerLog, nullptr);
    });
}

}  // namespace

struct Synthesizer::Impl {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    std::vector<float> left, right;

    // The synth uses the settings, so it must be deleted before them. The null checks matter when
    // the constructor throws half way, since impl_ is already built and gets destroyed.
    ~Impl() {
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
};

Synthesizer::Synthesizer(const std::string& soundFont, int sampleRate) : impl_(std::make_unique<Impl>()) {
    RouteSynthesizerLog();
    impl_->settings = new_fluid_settings();
    fluid_settings_setnum(impl_->settings, "synth.sample-rate", sampleRate);
    // No reverb or chorus: they cost more than the whole dry mix and blur the beat.
    fluid_settings_setint(impl_->settings, "synth.reverb.active", 0);
    fluid_settings_setint(impl_->settings, "synth.chorus.active", 0);
    fluid_settings_setint(impl_->settings, "synth.threadsafe-api", 0);
    fluid_settings_setint(impl_->settings, "synth.polyphony", 96);
    fluid_settings_setnum(impl_->settings, "synth.gain", 0.5);
    impl_->synth = new_fluid_synth(impl_->settings);
    if (!impl_->synth) throw std::runtime_error("the synthesizer could not be made");
    std::string why;
    // Points at a local string, so it must be null again before this scope is left by return or
    // throw. Being thread-local, it leaves other threads' messages going to the log.
    synthesizerCapture = &why;
    const int loaded = fluid_synth_sfload(impl_->synth, soundFont.c_str(), 1);
    synthesizerCapture = nullptr;
    if (loaded == FLUID_FAILED)
        throw std::runtime_error("cannot load the SoundFont " + soundFont +
                                 (why.empty() ? "" : " (" + why + ")"));
    impl_->left.resize(kSynthBlock);
    impl_->right.resize(kSynthBlock);
}

Synthesizer::~Synthesizer() = default;

void Synthesizer::Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    fluid_synth_t* s = impl_->synth;
    const int channel = status & 0x0F;
    switch (status & 0xF0) {
        case 0x80:
            fluid_synth_noteoff(s, channel, data1);
            break;
        case 0x90:
            // MIDI lets a note-on with velocity 0 stand for a note-off.
            if (data2 == 0)
                fluid_synth_noteoff(s, channel, data1);
            else
                fluid_synth_noteon(s, channel, data1, data2);
            break;
        case 0xA0:
            fluid_synth_key_pressure(s, channel, data1, data2);
            break;
        case 0xB0:
            fluid_synth_cc(s, channel, data1, data2);
            break;
        case 0xC0:
            fluid_synth_program_change(s, channel, data1);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(s, channel, data1);
            break;
        case 0xE0:
            // Two 7-bit halves, low one first: data1 = 0 and data2 = 64 give 8192, the centre (no
            // bend).
            fluid_synth_pitch_bend(s, channel, data1 | (data2 << 7));
            break;
        default:
            break;
    }
}

void Synthesizer::AllNotesOff() {
    for (int channel = 0; channel < 16; ++channel) fluid_synth_all_notes_off(impl_->synth, channel);
}

void Synthesizer::MixInto(float* out, int frames, float gain) {
    while (frames > 0) {
        // Longer requests go in pieces that fit the scratch buffers: 1000 frames become 512, then
        // 488.
        const int n = std::min(frames, kSynthBlock);
        fluid_synth_write_float(impl_->synth, n, impl_->left.data(), 0, 1, impl_->right.data(), 0, 1);
        if (gain != 0.f)
            for (int i = 0; i < n; ++i) {
                out[2 * i] += gain * impl_->left[i];
                out[2 * i + 1] += gain * impl_->right[i];
            }
        out += 2 * n;
        frames -= n;
    }
}

std::string DefaultSoundFont() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("ORBDANCE_SOUNDFONT"); env && *env) return env;
    return "/usr/share/sounds/sf2/TimGM6mb.sf2";
}

}  // namespace engine
