// The browser build's synthesizer: silent for now. FluidSynth needs glib, which does not build
// for wasm, so the page gets a synthesizer back end of its own here, in this one file; until
// then the game runs with its sound system open (music timing, effects, mute) and no output.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/audio/synthesizer.h"

namespace engine {

struct Synthesizer::Impl {};

Synthesizer::Synthesizer(const std::string&, int) : impl_(std::make_unique<Impl>()) {}

Synthesizer::~Synthesizer() = default;

void Synthesizer::Send(std::uint8_t, std::uint8_t, std::uint8_t) {}

void Synthesizer::AllNotesOff() {}

void Synthesizer::MixInto(float*, int, float) {}

std::string DefaultSoundFont() {
    if (const char* env = std::getenv("ORBDANCE_SOUNDFONT"); env && *env) return env;
    return "/usr/share/sounds/sf2/TimGM6mb.sf2";
}

}  // namespace engine
