#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/spsc_queue.h"
#include "engine/audio/synthesizer.h"

using namespace engine;

namespace {

AudioCommand Kick(std::int64_t at) {
    AudioCommand c;
    c.atSample = at;
    c.bus = AudioBus::Effects;
    c.status = 0x99;
    c.data1 = 36;
    c.data2 = 127;
    return c;
}

// The first sample of `out` above silence, or -1.
long FirstSound(const std::vector<float>& out) {
    for (std::size_t i = 0; i < out.size(); ++i)
        if (out[i] != 0.f) return static_cast<long>(i / 2);
    return -1;
}

std::unique_ptr<AudioMixer> MixerWithEffects() {
    return std::make_unique<AudioMixer>(nullptr, std::make_unique<Synthesizer>(DefaultSoundFont(), 48000));
}

// Offline, a command sounds at its own sample, even inside a render call and with a later
// command still waiting; live, the first command is played one latency after it arrives and
// the later ones keep their distance from it.
TEST(AudioMixer, CommandsSoundAtTheirSampleOfflineAndOneLatencyLateLive) {
    auto offline = MixerWithEffects();
    offline->Push(Kick(1000));
    offline->Push(Kick(40000));
    std::vector<float> out(2 * 4096, 1.f);
    offline->Render(out.data(), 4096);
    const long at = FirstSound(out);
    EXPECT_GE(at, 1000);
    EXPECT_LE(at, 1000 + 64);  // the synthesizer's block
    EXPECT_EQ(offline->renderedSamples(), 4096);

    auto live = MixerWithEffects();
    live->SetLive(480);
    std::vector<float> silence(2 * 2048);
    live->Render(silence.data(), 2048);  // the device has been running for a while
    live->Push(Kick(900000));            // stamped on the game's own clock
    std::vector<float> next(2 * 2048);
    live->Render(next.data(), 2048);
    EXPECT_GE(FirstSound(next), 480);
    EXPECT_LE(FirstSound(next), 480 + 64);
}

TEST(SpscQueue, KeepsOrderAcrossThreadsAndRefusesWhenFull) {
    SpscQueue<int, 8> small;
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(small.Push(i));
    EXPECT_FALSE(small.Push(8));

    SpscQueue<int, 64> queue;
    constexpr int kCount = 200000;
    std::thread producer([&] {
        for (int i = 0; i < kCount;)
            if (queue.Push(i)) ++i;
    });
    int expected = 0, value = 0, outOfOrder = 0;
    while (expected < kCount) {
        if (!queue.Pop(value)) continue;
        if (value != expected++) ++outOfOrder;
    }
    producer.join();
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_FALSE(queue.Pop(value));
}

}  // namespace
