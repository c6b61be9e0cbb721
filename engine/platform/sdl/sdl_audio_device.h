#pragma once
// Plays an AudioMixer through SDL's audio device: SDL's callback thread is the audio
// thread. Without a device the game plays on silently after one warning.
#include <cstdint>

namespace engine {

class AudioMixer;

class SdlAudioDevice {
public:
    // Opens the default device at `sampleRate`, stereo float; logs one warning and stays
    // closed when there is none.
    SdlAudioDevice(AudioMixer& mixer, int sampleRate, int bufferFrames);
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool isOpen() const { return device_ != 0; }

private:
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    AudioMixer& mixer_;
    std::uint32_t device_ = 0;
    bool subsystem_ = false;
};

}  // namespace engine
