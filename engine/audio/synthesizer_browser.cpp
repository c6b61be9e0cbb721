// The browser build's synthesizer: the same FluidSynth, built for wasm by js-synthesizer and
// running in its own wasm module beside ours (Debian's FluidSynth needs glib, which does not
// build for the browser). Calls cross into it through EM_JS; synthesizer_browser.js finds it
// on the page (or through require under Node) and holds main back until it is ready, so a
// synthesizer is made, and its SoundFont loaded, synchronously as natively.
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/audio/synthesizer.h"
#include "engine/core/log.h"

// FluidSynth's own log lines, routed into ours as natively (warnings and errors only).
extern "C" EMSCRIPTEN_KEEPALIVE void orbdance_synthesizer_log(int error, const char* message) {
    if (error)
        engine::Log::Error("synthesizer: {}", message);
    else
        engine::Log::Warning("synthesizer: {}", message);
}

namespace {

// A new synthesizer's handle, or -1 with the reason in `why` (at most `whySize` bytes).
// Settings as natively: no reverb or chorus, 96 voices, gain 0.5.
EM_JS(int, orbdance_synthesizer_open, (const char* soundFont, int sampleRate, char* why, int whySize), {
    var path = UTF8ToString(soundFont);
    var fail = function(reason) {
        stringToUTF8("cannot load the SoundFont " + path + " (" + reason + ")", why, whySize);
        return -1;
    };
    var fluid = Module["orbdanceFluidSynth"];
    if (!fluid) return fail("FluidSynth is not on this page");
    var bytes;
    try {
        bytes = FS.readFile(path);
    } catch (e) {
        return fail("no such file");
    }
    if (!fluid.logRouted) {
        // While a SoundFont loads, FluidSynth's complaints are gathered into the one error.
        var log = fluid.wasm.addFunction(
            function(level, message, data) {
                var text = fluid.wasm.UTF8ToString(message);
                if (fluid.loading != null) {
                    // The wasm build's file stubs complain on every load; they are not the reason.
                    if (level <= 1 && !fluid.loading && text.indexOf("stub") < 0) fluid.loading = text;
                    return;
                }
                if (level > 2) return;
                var size = lengthBytesUTF8(text) + 1;
                var copy = _malloc(size);
                stringToUTF8(text, copy, size);
                _orbdance_synthesizer_log(level <= 1 ? 1 : 0, copy);
                _free(copy);
            },
            "viii");
        for (var level = 0; level <= 4; ++level) fluid.wasm._fluid_set_log_function(level, log, 0);
        fluid.logRouted = true;
        fluid.loading = null;
    }
    var synth = new fluid.api.Synthesizer();
    synth.init(sampleRate, {reverbActive : false, chorusActive : false, polyphony : 96, initialGain : 0.5});
    fluid.loading = "";
    synth.loadSFont(bytes).catch(function(){});  // settled synchronously: the count tells
    var reason = fluid.loading;
    fluid.loading = null;
    if (fluid.wasm._fluid_synth_sfcount(synth.getRawSynthesizer()) < 1) {
        synth.close();
        return fail(reason || "not a SoundFont");
    }
    var all = Module["orbdanceSynthesizers"] || (Module["orbdanceSynthesizers"] = []);
    var handle = all.indexOf(null);
    if (handle < 0) handle = all.push(null) - 1;
    all[handle] = {synth : synth, left : new Float32Array(0), right : new Float32Array(0)};
    return handle;
});

EM_JS(void, orbdance_synthesizer_close, (int handle), {
    var all = Module["orbdanceSynthesizers"];
    all[handle].synth.close();
    all[handle] = null;
});

EM_JS(void, orbdance_synthesizer_send, (int handle, int status, int data1, int data2), {
    var synth = Module["orbdanceSynthesizers"][handle].synth;
    var channel = status & 0x0F;
    switch (status & 0xF0) {
        case 0x80:
            synth.midiNoteOff(channel, data1);
            break;
        case 0x90:
            if (data2 == 0)
                synth.midiNoteOff(channel, data1);
            else
                synth.midiNoteOn(channel, data1, data2);
            break;
        case 0xA0:
            synth.midiKeyPressure(channel, data1, data2);
            break;
        case 0xB0:
            synth.midiControl(channel, data1, data2);
            break;
        case 0xC0:
            synth.midiProgramChange(channel, data1);
            break;
        case 0xD0:
            synth.midiChannelPressure(channel, data1);
            break;
        case 0xE0:
            synth.midiPitchBend(channel, data1 | (data2 << 7));
            break;
    }
});

EM_JS(void, orbdance_synthesizer_all_notes_off, (int handle), {
    var synth = Module["orbdanceSynthesizers"][handle].synth;
    for (var channel = 0; channel < 16; ++channel) synth.midiAllNotesOff(channel);
});

// Renders `frames` and adds them, times `gain`, to the interleaved stereo `out`; at gain 0
// the voices still play on, unheard.
EM_JS(void, orbdance_synthesizer_mix, (int handle, float* out, int frames, float gain), {
    var s = Module["orbdanceSynthesizers"][handle];
    if (s.left.length < frames) {  // grows to the device's buffer once, then stays
        s.left = new Float32Array(frames);
        s.right = new Float32Array(frames);
    }
    var left = s.left.length == frames ? s.left : s.left.subarray(0, frames);
    var right = s.right.length == frames ? s.right : s.right.subarray(0, frames);
    s.synth.render([ left, right ]);
    if (gain == 0) return;
    var at = out >> 2;
    for (var i = 0; i < frames; ++i) {
        HEAPF32[at + 2 * i] += gain * left[i];
        HEAPF32[at + 2 * i + 1] += gain * right[i];
    }
});

}  // namespace

namespace engine {

struct Synthesizer::Impl {
    int handle = -1;

    ~Impl() {
        if (handle >= 0) orbdance_synthesizer_close(handle);
    }
};

Synthesizer::Synthesizer(const std::string& soundFont, int sampleRate) : impl_(std::make_unique<Impl>()) {
    char why[512] = {};
    impl_->handle = orbdance_synthesizer_open(soundFont.c_str(), sampleRate, why, sizeof why);
    if (impl_->handle < 0) throw std::runtime_error(why);
}

Synthesizer::~Synthesizer() = default;

void Synthesizer::Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    orbdance_synthesizer_send(impl_->handle, status, data1, data2);
}

void Synthesizer::AllNotesOff() {
    orbdance_synthesizer_all_notes_off(impl_->handle);
}

void Synthesizer::MixInto(float* out, int frames, float gain) {
    if (frames > 0) orbdance_synthesizer_mix(impl_->handle, out, frames, gain);
}

std::string DefaultSoundFont() {
    if (const char* env = std::getenv("ORBDANCE_SOUNDFONT"); env && *env) return env;
    return "/usr/share/sounds/sf2/TimGM6mb.sf2";
}

}  // namespace engine
