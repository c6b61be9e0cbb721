/*
 * Turns game time into timed synthesizer commands and, when recording, into sound samples. A hook
 * on the render phase ends each frame: it sends any change of pause, sequences the song's messages
 * for the elapsed time, renders the block to the WAV file if there is one, then advances
 * blockStart_. The play, stop and volume calls stamp their commands from blockStart_, the first
 * sample of the coming block, so they sound with the frame that issued them. They reach the mixer
 * only between Open and Close.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/wav_writer.h"
#include "engine/core/log.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {}

// The phase hook captures `this`, so it has to go before the object does. The result of finishing
// the WAV file is lost here; a caller who needs it calls Close first.
AudioSystem::~AudioSystem() {
    Close();
}

AudioSystem* AudioSystem::Active() {
    if (!Engine::HasCurrent()) return nullptr;
    AudioSystem* system = Engine::Current().FindSystem<AudioSystem>();
    return system && system->isOpen() ? system : nullptr;
}

void AudioSystem::Open(const AudioOpenOptions& options) {
    if (isOpen()) return;
    sampleRate_ = options.sampleRate;
    forcedMute_ = options.muted;
    // Made before the mixer, so if this throws, isOpen() stays false.
    if (options.wavFile) wav_ = std::make_unique<WavWriter>(*options.wavFile, sampleRate_);
    const std::string font = options.soundFont.empty() ? DefaultSoundFont() : options.soundFont;
    std::unique_ptr<Synthesizer> music, effects;
    // Both synthesizers stand or fall together. The mixer accepts null ones, so after a failure it
    // still exists, isOpen() holds and a WAV file is still written, silent.
    try {
        music = std::make_unique<Synthesizer>(font, sampleRate_);
        effects = std::make_unique<Synthesizer>(font, sampleRate_);
    } catch (const std::exception& e) {
        Log::Error("no sound: {}; the game goes on silently", e.what());
        music.reset();
        effects.reset();
    }
    mixer_ = std::make_unique<AudioMixer>(std::move(music), std::move(effects));
    // Without this call the mixer adds no latency and never re-anchors, which keeps an offline
    // render deterministic.
    if (!wav_) mixer_->SetLive(options.liveLatencySamples);
    // The longest frame the engine runs, so an offline render never grows its buffer.
    block_.resize(2 * static_cast<std::size_t>(std::ceil(engine_.time().maximumDeltaTime * sampleRate_) + 2));
    clock_ = engine_.time().unscaledTime;
    blockStart_ = std::llround(clock_ * sampleRate_);
    hook_ = engine_.AddPhaseHook(FramePhase::Render, [this] { EndOfFrame(); });
    SendGains();
}

// Returns true when nothing was open. The hook goes first, since EndOfFrame uses the mixer without
// a null check, and the problem text is copied before the writer that holds it is destroyed.
bool AudioSystem::Close() {
    if (hook_) engine_.RemovePhaseHook(hook_);
    hook_ = 0;
    song_.reset();
    bool ok = true;
    if (wav_) ok = wav_->Close();
    if (!ok) outputProblem_ = wav_->problem();
    wav_.reset();
    mixer_.reset();
    return ok;
}

// Without a mixer the command is silently discarded. The full-queue warning is logged once, not
// per lost command.
void AudioSystem::Push(const AudioCommand& command) {
    if (mixer_ && !mixer_->Push(command) && !warnedFull_) {
        warnedFull_ = true;
        Log::Warning("the sound queue is full; sounds are dropped until the audio thread catches up");
    }
}

// Any one of the three mutes silences both buses, while the stored volumes stay untouched for
// unmuting. Settings made before Open are kept in the fields and sent by Open's last step.
void AudioSystem::SendGains() {
    AudioCommand c;
    c.kind = AudioCommand::Kind::Gains;
    c.atSample = blockStart_;
    const bool silent = muted_ || focusMuted_ || forcedMute_;
    c.musicGain = silent ? 0.f : musicVolume_;
    c.effectsGain = silent ? 0.f : effectsVolume_;
    Push(c);
}

void AudioSystem::SetVolumes(float music, float effects) {
    musicVolume_ = std::clamp(music, 0.f, 1.f);
    effectsVolume_ = std::clamp(effects, 0.f, 1.f);
    SendGains();
}

void AudioSystem::SetMuted(bool muted) {
    muted_ = muted;
    SendGains();
}

void AudioSystem::SetFocusMuted(bool muted) {
    focusMuted_ = muted;
    SendGains();
}

void AudioSystem::SetSuspended(bool suspended) {
    suspended_ = suspended;
}

// Whatever was playing stops even if the new song is refused. Refusal returns 0, which is never a
// real token because nextToken_ is incremented before use. The negated comparison also refuses a
// NaN beat length.
int AudioSystem::PlayMusic(std::shared_ptr<const MidiSong> song, double beatLength, double originScaledTime) {
    StopMusic();
    if (!song || !(beatLength > 0)) return 0;
    song_ = std::move(song);
    beatLength_ = beatLength;
    origin_ = originScaledTime;
    // Whole beats, so the loop keeps the beat grid.
    loopBeats_ = std::max(1.0, std::ceil(song_->lengthBeats() - 1e-9));
    // Keeps the last message strictly inside the loop, so beats never run backwards at the wrap:
    // at 480 ticks per quarter, a message at tick 1920 is on beat 4 and needs a loop of at least
    // 5.
    if (!song_->messages.empty())
        loopBeats_ = std::max(loopBeats_,
                              std::floor(double(song_->messages.back().tick) / song_->ticksPerQuarter) + 1);
    cursor_ = 0;
    loop_ = 0;
    songToken_ = ++nextToken_;
    return songToken_;
}

// An outdated token does nothing, so a former owner cannot stop a newer song.
void AudioSystem::StopMusic(int token) {
    if (!song_ || (token != 0 && token != songToken_)) return;
    song_.reset();
    AudioCommand c;
    c.kind = AudioCommand::Kind::AllNotesOff;
    c.bus = AudioBus::Music;
    c.atSample = blockStart_;
    Push(c);
}

void AudioSystem::SendEffect(std::uint8_t status, std::uint8_t data1, std::uint8_t data2,
                             double delaySeconds) {
    AudioCommand c;
    c.bus = AudioBus::Effects;
    c.status = status;
    c.data1 = data1;
    c.data2 = data2;
    c.atSample = blockStart_ + std::llround(std::max(0.0, delaySeconds) * sampleRate_);
    Push(c);
}

void AudioSystem::PlayEffectNote(int channel, int program, int key, int velocity, double seconds,
                                 double delaySeconds) {
    const auto ch = static_cast<std::uint8_t>(channel & 0x0F);
    const auto k = static_cast<std::uint8_t>(std::clamp(key, 0, 127));
    // Channel 9 is General MIDI percussion, where the key picks the instrument. Elsewhere the
    // program goes first; the mixer keeps push order among commands due at one sample.
    if (channel != 9) SendEffect(0xC0 | ch, static_cast<std::uint8_t>(program & 0x7F), 0, delaySeconds);
    // Velocity starts at 1 because MIDI reads a note-on with velocity 0 as a note-off.
    SendEffect(0x90 | ch, k, static_cast<std::uint8_t>(std::clamp(velocity, 1, 127)), delaySeconds);
    SendEffect(0x80 | ch, k, 0, delaySeconds + seconds);
}

// Maps beats of scaled time onto this block's samples. With 0.5 s beats, origin 0 and a frame from
// 1.0 to 1.02 s, p0 is 2 and p1 is 2.04; a message on beat 2.01 lies a quarter of the way in, at
// sample 240 of a 960-sample block.
void AudioSystem::SequenceMusic(std::int64_t blockEnd, bool heard) {
    const double scaledEnd = engine_.time().time;
    const double scaledDelta = engine_.time().deltaTime;
    // With no game time elapsed p1 would equal p0 and the division below would fail; the cursor
    // simply waits.
    if (!(scaledDelta > 0) || song_->messages.empty()) return;
    const double p0 = (scaledEnd - scaledDelta - origin_) / beatLength_;
    const double p1 = (scaledEnd - origin_) / beatLength_;
    const double tpq = song_->ticksPerQuarter;
    const auto& messages = song_->messages;
    const double span = static_cast<double>(blockEnd - blockStart_);
    for (;;) {
        const double beat = static_cast<double>(loop_) * loopBeats_ + messages[cursor_].tick / tpq;
        // A message exactly at p1 belongs to the next frame, so none is sent twice.
        if (beat >= p1) break;
        const MidiMessage& m = messages[cursor_];
        AudioCommand c;
        c.bus = AudioBus::Music;
        c.status = m.status;
        c.data1 = m.data1;
        c.data2 = m.data2;
        const double at = std::clamp((beat - p0) / (p1 - p0), 0.0, 1.0) * span;
        // Overdue beats land on the block's start. The cap at blockEnd - 1 keeps this frame's
        // messages ahead of anything stamped at the next block's start, such as StopMusic's
        // all-notes-off.
        c.atSample = std::min(blockStart_ + static_cast<std::int64_t>(std::llround(at)), blockEnd - 1);
        // Unheard, a note is not started, but everything else still goes, so no note hangs.
        if (heard || !m.isNoteOn()) Push(c);
        if (++cursor_ == messages.size()) {
            cursor_ = 0;
            ++loop_;
        }
    }
}

void AudioSystem::EndOfFrame() {
    const TimeState& t = engine_.time();
    clock_ += t.unscaledDeltaTime;
    // Rounding the running clock rather than each delta stops the error from adding up: at 48000
    // Hz and 144 frames a second the blocks are 333, 334 and 333 samples, 1000 in all.
    const std::int64_t blockEnd = std::llround(clock_ * sampleRate_);
    // Real time passing while game time stands still counts as a pause.
    const bool paused = suspended_ || (t.unscaledDeltaTime > 0 && t.deltaTime <= 0);
    if (paused != pausedSent_) {
        AudioCommand c;
        c.kind = paused ? AudioCommand::Kind::Pause : AudioCommand::Kind::Resume;
        c.atSample = blockStart_;
        Push(c);
        pausedSent_ = paused;
    }
    // Game time that runs while the app is away (the frame that sent it there) starts no
    // notes, so the return does not bring a burst of stale ones.
    if (song_) SequenceMusic(blockEnd, !paused);
    // Rendering comes after all pushes because the mixer drains its queue at the start of Render.
    // A frame longer than block_ is done in pieces.
    if (wav_) {
        const int frames = static_cast<int>(blockEnd - blockStart_);
        const int chunk = static_cast<int>(block_.size() / 2);
        for (int done = 0; done < frames; done += chunk) {
            const int n = std::min(chunk, frames - done);
            mixer_->Render(block_.data(), n);
            wav_->Write(block_.data(), n);
        }
    }
    blockStart_ = blockEnd;
}

}  // namespace engine
