#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/spsc_queue.h"
#include "engine/audio/synthesizer.h"
#include "engine/core/log.h"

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

// A bus at gain 0 plays on unheard, offline and on a device's clock alike: over seconds of
// dense notes nothing runs out of voices, and once the gain is back the sound is the one a
// mix that never went silent makes, with no note left over from the silent stretch.
TEST(AudioMixer, ASilentStretchKeepsTheSynthesizerInStep) {
    constexpr int kBlock = 1024, kBlocks = 300;  // 6.4 s
    constexpr std::int64_t kSilentFrom = 48000, kSilentTo = 4 * 48000;
    for (bool live : {false, true}) {
        std::vector<float> mixes[2];
        for (bool silent : {false, true}) {
            LogCapture log;
            AudioMixer mixer(std::make_unique<Synthesizer>(DefaultSoundFont(), 48000), nullptr);
            if (live) mixer.SetLive(512);
            auto gains = [&](std::int64_t at, float gain) {
                AudioCommand c;
                c.kind = AudioCommand::Kind::Gains;
                c.atSample = at;
                c.musicGain = gain;
                mixer.Push(c);
            };
            gains(0, 1.f);
            std::vector<float>& out = mixes[silent];
            out.resize(2 * static_cast<std::size_t>(kBlock) * kBlocks);
            for (int b = 0; b < kBlocks; ++b) {
                // A chord and a drum hit every 20 ms, each held 60 ms: far more notes than voices.
                const std::int64_t from = std::int64_t{b} * kBlock;
                for (std::int64_t at = (from + 959) / 960 * 960; at < from + kBlock; at += 960) {
                    for (int key : {48, 55, 60, 64}) {
                        AudioCommand on;
                        on.atSample = at;
                        on.status = 0x90;
                        on.data1 = static_cast<std::uint8_t>(key + (at / 960) % 12);
                        on.data2 = 100;
                        AudioCommand off = on;
                        off.atSample = at + 2880;
                        off.status = 0x80;
                        mixer.Push(on);
                        mixer.Push(off);
                    }
                    AudioCommand drum;
                    drum.atSample = at;
                    drum.status = 0x99;
                    drum.data1 = 38;
                    drum.data2 = 110;
                    mixer.Push(drum);
                }
                if (silent && from <= kSilentFrom && kSilentFrom < from + kBlock) gains(kSilentFrom, 0.f);
                if (silent && from <= kSilentTo && kSilentTo < from + kBlock) gains(kSilentTo, 1.f);
                mixer.Render(out.data() + 2 * from, kBlock);
            }
            EXPECT_EQ(log.Count(LogLevel::Warning, "synthesizer"), 0) << "live " << live;
        }
        const std::int64_t offset = live ? 512 : 0;  // a device plays the commands one latency late
        const auto heard = [&](std::int64_t a, std::int64_t b) {
            return *std::max_element(mixes[1].begin() + 2 * (a + offset),
                                     mixes[1].begin() + 2 * (b + offset));
        };
        EXPECT_GT(heard(0, kSilentFrom), 0.01f) << "live " << live;
        EXPECT_EQ(heard(kSilentFrom + 64, kSilentTo), 0.f) << "live " << live;
        float worst = 0;
        for (std::size_t i = 2 * (kSilentTo + offset); i < mixes[0].size(); ++i)
            worst = std::max(worst, std::abs(mixes[0][i] - mixes[1][i]));
        EXPECT_LT(worst, 1e-5f) << "live " << live;
    }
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
