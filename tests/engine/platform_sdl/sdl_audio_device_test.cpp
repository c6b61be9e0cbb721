// The audio thread as the game has it in a window: SDL's callback renders the mixer while the
// game thread sends notes and mix changes. Under the tsan preset this is where a race between
// the two threads would show.
#include "engine/platform/sdl/sdl_audio_device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/synthesizer.h"

using namespace engine;

namespace {

AudioCommand SdlAudioNote(std::int64_t at, bool on, int key) {
    AudioCommand c;
    c.atSample = at;
    c.bus = AudioBus::Effects;
    c.status = on ? 0x90 : 0x80;
    c.data1 = static_cast<std::uint8_t>(key);
    c.data2 = on ? 100 : 0;
    return c;
}

TEST(SdlAudioDevice, TheCallbackThreadRendersWhileTheGameThreadSendsCommands) {
    // SDL's dummy driver runs the same callback thread as a real device, without hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioMixer mixer(std::make_unique<Synthesizer>(DefaultSoundFont(), 48000),
                     std::make_unique<Synthesizer>(DefaultSoundFont(), 48000));
    mixer.SetLive(960);
    int sent = 0;
    {
        SdlAudioDevice device(mixer, 48000, 512);
        ASSERT_TRUE(device.isOpen());
        // A frame's worth of commands every 5 ms for half a second: notes on both buses,
        // gains, a pause and a resume, each stamped on the game's sample clock.
        for (int step = 0; step < 100; ++step) {
            const std::int64_t at = step * 240;
            for (int key = 60; key < 64; ++key) sent += mixer.Push(SdlAudioNote(at, step % 2 == 0, key));
            AudioCommand gains;
            gains.atSample = at;
            gains.kind = AudioCommand::Kind::Gains;
            gains.musicGain = 0.5f + 0.005f * static_cast<float>(step);
            gains.effectsGain = 1.f;
            sent += mixer.Push(gains);
            if (step == 50 || step == 51) {
                AudioCommand pause;
                pause.atSample = at;
                pause.kind = step == 50 ? AudioCommand::Kind::Pause : AudioCommand::Kind::Resume;
                sent += mixer.Push(pause);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }  // closing the device joins the callback thread
    SDL_Quit();
    EXPECT_EQ(sent, 100 * 5 + 2) << "the queue never filled";
    EXPECT_EQ(mixer.droppedCommands(), 0);
    // The callback ran for about 0.6 s of sound.
    EXPECT_GT(mixer.renderedSamples(), 48000 / 4);
}

}  // namespace
