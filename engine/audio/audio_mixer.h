#pragma once
// The audio thread's side: takes commands from the game thread through a lock-free queue
// and renders the music and effects synthesizers into stereo float samples, each command at
// its own sample. Nothing here allocates once it is made.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/audio/audio_command.h"
#include "engine/audio/spsc_queue.h"
#include "engine/audio/synthesizer.h"

namespace engine {

class AudioMixer {
public:
    // Either synthesizer may be null: that bus is silent.
    AudioMixer(std::unique_ptr<Synthesizer> music, std::unique_ptr<Synthesizer> effects);

    // Game thread. False when the queue is full (the command is dropped).
    bool Push(const AudioCommand& command) { return queue_.Push(command); }

    // A live device renders on its own clock: commands stamped on the game's sample clock are
    // played `latencySamples` after the first one arrives, and re-anchored if the clocks
    // drift apart by more than a few buffers. Call before the device starts.
    void SetLive(int latencySamples);

    // Audio thread (or the game thread for an offline render): the next `frames` stereo
    // frames, interleaved, overwriting `out`.
    void Render(float* out, int frames);

    std::int64_t renderedSamples() const { return renderSample_; }
    int droppedCommands() const { return dropped_.load(std::memory_order_relaxed); }

private:
    static constexpr std::size_t kPendingCapacity = 512;

    void Drain();
    void Apply(const AudioCommand& command);
    void RenderSpan(float* out, int frames);
    std::int64_t Due(const AudioCommand& command) const { return command.atSample + offset_; }

    std::unique_ptr<Synthesizer> music_;
    std::unique_ptr<Synthesizer> effects_;
    SpscQueue<AudioCommand, 4096> queue_;
    // Commands taken from the queue and not due yet, ordered by due sample.
    std::array<AudioCommand, kPendingCapacity> pending_{};
    std::size_t pendingCount_ = 0;
    std::int64_t renderSample_ = 0;
    std::int64_t offset_ = 0;
    bool live_ = false;
    bool anchored_ = false;
    int latency_ = 0;
    bool paused_ = false;
    float musicGain_ = 1.f;
    float effectsGain_ = 1.f;
    std::atomic<int> dropped_{0};
};

}  // namespace engine
