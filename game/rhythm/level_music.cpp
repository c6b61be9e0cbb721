#include "game/rhythm/level_music.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/audio/midi_file.h"
#include "engine/content/content_files.h"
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
    // Held to the content's rules: inside the content directory, a regular file, not too large.
    std::string problem;
    const auto bytes = engine::content::ContentFiles(audio->contentDirectory).ReadBytes(music, problem);
    if (!bytes) throw engine::MidiFileError("cannot read music file '" + music + "': " + problem);
    auto song = std::make_shared<const engine::MidiSong>(engine::ReadMidiFile(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size())));
    // The beat clock's timers count from the end of this frame, and so does the song.
    _token = audio->PlayMusic(std::move(song), beat->BeatLength, engine::Time::timeAsDouble());
}

void LevelMusic::OnDestroy() {
    if (auto* audio = engine::AudioSystem::Active()) audio->StopMusic(_token);
}
