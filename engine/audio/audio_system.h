#pragma once
// The engine's sound: a General MIDI music synthesizer and an effects synthesizer, fed from
// the game thread and rendered either offline (each frame's sound at the end of that frame,
// into a WAV file, deterministically) or by a live device pulling from mixer() on its own
// thread. Music follows scaled game time: a song beat lasts beatLength seconds of scaled
// time, so a faster game plays faster music and a paused one is silent. Until Open is
// called the system does no audio work at all.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/midi_file.h"
#include "engine/core/engine.h"

namespace engine {

class WavWriter;

struct AudioOpenOptions {
    std::string soundFont;  // empty: DefaultSoundFont()
    int sampleRate = 48000;
    // Offline render into this file; without it a live device is expected to pull.
    std::optional<std::filesystem::path> wavFile;
    // Device buffer in samples; commands are played this much after the game sends them.
    int liveLatencySamples = 1024;
    // Silent whatever the game asks (--mute).
    bool muted = false;
};

class AudioSystem final : public EngineSystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The open system of the current context, else null; game code calls through this, so
    // a run without sound costs nothing.
    static AudioSystem* Active();

    // A SoundFont that cannot be loaded is one error; the system stays open and silent.
    // Throws std::runtime_error when the WAV file cannot be written.
    void Open(const AudioOpenOptions& options);
    bool isOpen() const { return mixer_ != nullptr; }
    // Ends all sound work and finishes the WAV file; false when writing it failed.
    bool Close();
    // Why the WAV file failed ("the WAV format holds at most 4 GiB ..."), after Close.
    const std::string& outputProblem() const { return outputProblem_; }
    AudioMixer* mixer() { return mixer_.get(); }
    int sampleRate() const { return sampleRate_; }
    // The game's content directory, where scenes' music files are found.
    std::filesystem::path contentDirectory;

    void SetVolumes(float music, float effects);
    void SetMuted(bool muted);
    bool muted() const { return muted_; }
    // Silence while the window has lost focus; kept apart from the player's own mute.
    void SetFocusMuted(bool muted);
    // In the background the mix stands still and is silent; it resumes where it stopped.
    void SetSuspended(bool suspended);
    bool suspended() const { return suspended_; }

    // Plays `song` in a loop from scaled time `originScaledTime` on, one song beat per
    // `beatLength` seconds of scaled time; returns a token for StopMusic.
    int PlayMusic(std::shared_ptr<const MidiSong> song, double beatLength, double originScaledTime);
    // Stops the music if `token` is the one playing (0: whatever plays).
    void StopMusic(int token = 0);
    bool musicPlaying() const { return song_ != nullptr; }

    // An effect's MIDI message, `delaySeconds` of real time after this frame's sound starts.
    void SendEffect(std::uint8_t status, std::uint8_t data1, std::uint8_t data2, double delaySeconds = 0);
    // Program, note on and, `seconds` later, note off on one effects channel.
    void PlayEffectNote(int channel, int program, int key, int velocity, double seconds,
                        double delaySeconds = 0);

    // Samples of the stream given to the mixer so far (offline: rendered).
    std::int64_t streamSample() const { return blockStart_; }

private:
    void EndOfFrame();
    // Moves the song on over this frame's game time; starts its notes only when `heard`.
    void SequenceMusic(std::int64_t blockEnd, bool heard);
    void Push(const AudioCommand& command);
    void SendGains();

    Engine& engine_;
    Engine::HookId hook_ = 0;
    std::unique_ptr<AudioMixer> mixer_;
    std::unique_ptr<WavWriter> wav_;
    std::string outputProblem_;
    std::vector<float> block_;
    int sampleRate_ = 48000;
    double clock_ = 0;
    std::int64_t blockStart_ = 0;
    bool pausedSent_ = false;
    bool warnedFull_ = false;
    bool muted_ = false;
    bool focusMuted_ = false;
    bool forcedMute_ = false;
    bool suspended_ = false;
    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;

    std::shared_ptr<const MidiSong> song_;
    int songToken_ = 0;
    int nextToken_ = 0;
    double beatLength_ = 0.5;
    double origin_ = 0;
    double loopBeats_ = 4;
    std::size_t cursor_ = 0;
    long long loop_ = 0;
};

}  // namespace engine
