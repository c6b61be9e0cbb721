/*
 * Checks level music in two stages that share one state. LevelMusicCheck first reads the .mid
 * files directly under music/, reporting the unreadable ones and remembering their names. The
 * function it returns then visits the objects of each built scene, reads the file each LevelMusic
 * names and compares its tempos with the beat clock. The scan has to come first, because the scene
 * stage uses the remembered names to avoid reporting a broken file again.
 */
#include "game/rhythm/music_validation.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <string>

#include "engine/audio/midi_file.h"
#include "engine/content/content_files.h"
#include "engine/content/content_project.h"
#include "engine/content/scene_pointers.h"
#include "engine/core/game_object.h"
#include "engine/core/message_text.h"
#include "engine/core/scene.h"
#include "game/built_scene_checks.h"
#include "game/rhythm/beat_holder.h"
#include "game/rhythm/level_music.h"

namespace {

using engine::content::ContentProblem;

struct MusicCheck {
    std::vector<ContentProblem>* problems = nullptr;
    std::set<std::string> broken;  // reported once, by the file scan
};

// Returns the file's problem, or "" when it reads. `name` is content-relative.
std::string MusicFileProblem(const engine::content::ContentFiles& files, const std::string& name,
                             engine::MidiSong* song) {
    std::string problem;
    const auto bytes = files.ReadBytes(name, problem);
    if (!bytes) return problem;
    // A parse failure becomes a message like a read failure does, so one bad file does not stop
    // the validation. The song is filled only when the result is empty.
    try {
        *song = engine::ReadMidiFile(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
        return "";
    } catch (const engine::MidiFileError& e) {
        return e.what();
    }
}

// One object of a built scene with its LevelMusic: the file must read and share the tempo
// of the BeatHolder beside it.
void CheckMusicObject(MusicCheck& check, const engine::content::ContentFiles& files,
                      const std::string& sceneFile, const engine::content::ScenePointers& pointers,
                      const engine::GameObject& object, const LevelMusic& levelMusic) {
    const std::string& name = levelMusic.music;
    const std::string musicPointer = pointers.OfField(object, "LevelMusic", "music", name);
    if (name.empty()) {
        check.problems->push_back({sceneFile, musicPointer, "LevelMusic names no music file ('')"});
        return;
    }
    const auto beat = object.GetComponent<BeatHolder>();
    // Without a BeatHolder the file is held to 120 bpm, the same as that component's default.
    const int bpm = beat ? beat->_bpm : 120;
    engine::MidiSong song;
    const std::string problem = MusicFileProblem(files, name, &song);
    if (!problem.empty()) {
        // The name is normalized to match the form the scan stores: "music/./a.mid" becomes
        // "music/a.mid". A broken file the scan did not cover, such as one in a subdirectory, is
        // still reported here, for each object that names it.
        if (!check.broken.contains(std::filesystem::path(name).lexically_normal().generic_string()))
            check.problems->push_back(
                {sceneFile, musicPointer, "music file '" + engine::ShortForMessage(name) + "': " + problem});
        return;
    }
    for (const auto& tempo : song.tempos) {
        // A minute has 60,000,000 microseconds, so 500,000 per quarter note is 120 bpm. MIDI
        // stores whole microseconds, so 110 bpm is kept as 545,455 and reads back as about
        // 109.9999; the tolerance of 0.01 absorbs that rounding.
        const double fileBpm = 60e6 / tempo.microsecondsPerQuarter;
        if (std::abs(fileBpm - bpm) > 0.01) {
            check.problems->push_back(
                {sceneFile, musicPointer,
                 fmt::format("music file {} plays at {:g} bpm at tick {}, but the BeatHolder "
                             "beside it has {}; "
                             "the music and the beat clock must share one tempo",
                             name, fileBpm, tempo.tick, bpm)});
            // One mismatch is enough for an object; later tempo changes in the same file are not
            // listed.
            break;
        }
    }
    // A file without tempo events skips the loop above, and by the MIDI standard plays at 120 bpm.
    if (song.tempos.empty() && bpm != 120)
        check.problems->push_back({sceneFile, musicPointer,
                                   "music file " + name +
                                       " sets no tempo (so 120 bpm), but the BeatHolder beside it has " +
                                       std::to_string(bpm)});
}

}  // namespace

BuiltSceneCheck LevelMusicCheck(const std::filesystem::path& contentDir,
                                std::vector<ContentProblem>& problems) {
    struct State {
        engine::content::ContentFiles files;
        MusicCheck check;
    };
    // The state is shared with the returned function, which runs after this call has ended and
    // still needs the file reader and the broken names.
    auto state = std::make_shared<State>(State{engine::content::ContentFiles(contentDir), {}});
    state->check.problems = &problems;
    std::error_code ec;
    const std::filesystem::path musicDir = contentDir / "music";
    // The error code makes a missing music directory count as nothing to scan instead of throwing.
    if (std::filesystem::is_directory(musicDir, ec))
        for (const auto& entry : std::filesystem::directory_iterator(musicDir, ec)) {
            if (entry.path().extension() != ".mid") continue;
            // Built with a forward slash on every platform, so it equals the normalized name
            // looked up in the scene stage.
            const std::string name = "music/" + entry.path().filename().string();
            engine::MidiSong song;
            const std::string problem = MusicFileProblem(state->files, name, &song);
            if (problem.empty()) continue;
            problems.push_back({name, "", problem});
            state->check.broken.insert(name);
        }
    return [state](const engine::content::BuildListEntry& scene,
                   const engine::content::ScenePointers& pointers, const engine::Scene& built) {
        for (engine::GameObject* object : built.objects())
            if (auto music = object->GetComponent<LevelMusic>())
                CheckMusicObject(state->check, state->files, scene.file, pointers, *object, *music);
    };
}
