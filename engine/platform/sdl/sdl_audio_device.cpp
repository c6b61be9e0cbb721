/*
 * Connects an AudioMixer to SDL's default output device. The constructor opens the device and
 * starts it; from then on SDL calls Callback on its own thread, which has the mixer render
 * straight into SDL's buffer. The mixer is held by reference and must outlive this object.
 */
#include "engine/platform/sdl/sdl_audio_device.h"

#include <SDL2/SDL.h>

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"

namespace engine {

SdlAudioDevice::SdlAudioDevice(AudioMixer& mixer, int sampleRate, int bufferFrames) : mixer_(mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("no sound: SDL audio is unavailable ({}); the game plays on silently", SDL_GetError());
        return;
    }
    subsystem_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(bufferFrames);
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    // No changes allowed: the mixer renders exactly this format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    // subsystem_ stays true here, so the destructor still gives back the audio subsystem.
    if (device_ == 0) {
        Log::Warning("no sound: no audio device could be opened ({}); the game plays on silently",
                     SDL_GetError());
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing the device ends the callbacks, so it must come before the members they use go away.
    if (device_) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    // A stereo float frame is 2 * 4 = 8 bytes, so a buffer of 4096 bytes asks for 512 frames.
    device->mixer_.Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace engine
