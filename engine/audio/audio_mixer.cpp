#include "engine/audio/audio_mixer.h"

#include <algorithm>

namespace engine {

AudioMixer::AudioMixer(std::unique_ptr<Synthesizer> music, std::unique_ptr<Synthesizer> effects)
    : music_(std::move(music)), effects_(std::move(effects)) {}

void AudioMixer::SetLive(int latencySamples) {
    live_ = true;
    latency_ = latencySamples;
}

void AudioMixer::Drain() {
    AudioCommand c;
    while (queue_.Pop(c)) {
        if (live_) {
            const std::int64_t due = c.atSample + offset_;
            // A device's clock and the game's drift apart; re-anchor rather than play late
            // or far ahead for ever.
            if (!anchored_ || due < renderSample_ - 4 * latency_ || due > renderSample_ + 16 * latency_) {
                offset_ = renderSample_ + latency_ - c.atSample;
                anchored_ = true;
            }
        }
        if (pendingCount_ == kPendingCapacity) {
            Apply(pending_[0]);
            std::move(pending_.begin() + 1, pending_.begin() + pendingCount_, pending_.begin());
            --pendingCount_;
            dropped_.fetch_add(1, std::memory_order_relaxed);
        }
        // Insert after every command due at or before it, so one sample keeps push order.
        std::size_t at = pendingCount_;
        while (at > 0 && Due(pending_[at - 1]) > Due(c)) {
            pending_[at] = pending_[at - 1];
            --at;
        }
        pending_[at] = c;
        ++pendingCount_;
    }
}

void AudioMixer::Apply(const AudioCommand& c) {
    switch (c.kind) {
        case AudioCommand::Kind::Midi: {
            Synthesizer* s = c.bus == AudioBus::Music ? music_.get() : effects_.get();
            if (s) s->Send(c.status, c.data1, c.data2);
            break;
        }
        case AudioCommand::Kind::AllNotesOff: {
            Synthesizer* s = c.bus == AudioBus::Music ? music_.get() : effects_.get();
            if (s) s->AllNotesOff();
            break;
        }
        case AudioCommand::Kind::Pause:
            paused_ = true;
            break;
        case AudioCommand::Kind::Resume:
            paused_ = false;
            break;
        case AudioCommand::Kind::Gains:
            musicGain_ = c.musicGain;
            effectsGain_ = c.effectsGain;
            break;
    }
}

void AudioMixer::RenderSpan(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.f);
    // Paused, the synthesizers stand still, so a resume picks up exactly where it stopped.
    if (paused_ || frames == 0) return;
    // A silent bus still runs: its voices age and end as they would be heard, so turning the
    // sound on again joins the music where it is, and a muted session never runs out of voices.
    if (music_) music_->MixInto(out, frames, musicGain_);
    if (effects_) effects_->MixInto(out, frames, effectsGain_);
}

void AudioMixer::Render(float* out, int frames) {
    Drain();
    const std::int64_t end = renderSample_ + frames;
    std::size_t next = 0;
    while (renderSample_ < end) {
        std::int64_t until = end;
        if (next < pendingCount_) until = std::clamp(Due(pending_[next]), renderSample_, end);
        if (until > renderSample_) {
            const int n = static_cast<int>(until - renderSample_);
            RenderSpan(out, n);
            out += 2 * n;
            renderSample_ = until;
        }
        while (next < pendingCount_ && Due(pending_[next]) <= renderSample_) Apply(pending_[next++]);
    }
    // Commands due exactly at the end wait for the next call, which applies them first.
    if (next > 0) {
        std::move(pending_.begin() + next, pending_.begin() + pendingCount_, pending_.begin());
        pendingCount_ -= next;
    }
}

}  // namespace engine
