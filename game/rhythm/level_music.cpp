#include "game/rhythm/level_music.h"

#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/audio/midi_file.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/rhythm/beat_holder.h"

void LevelMusic::Start() {
    engine::AudioSystem* audio = engine::AudioSystem::Active();
    if (!audio) return;  // a run without sound does no audio work
    auto beat = GetComponent<BeatHolder>();
    if (!beat) throw engine::MissingReferenceError("LevelMusic needs a BeatHolder on its object");
    if (beat->BeatLength <= 0.f) return;  // the beat clock refused its tempo and says so
    auto song = std::make_shared<const engine::MidiSong>(
        engine::ReadMidiFile((audio->contentDirectory / music).string()));
    // The beat clock's timers count from the end of this frame, and so does the song.
    _token = audio->PlayMusic(std::move(song), beat->BeatLength, engine::Time::timeAsDouble());
}

void LevelMusic::OnDestroy() {
    if (auto* audio = engine::AudioSystem::Active()) audio->StopMusic(_token);
}
