/*
 * Finds music problems in two passes and returns them as one list. The first pass reads the MIDI
 * files directly under music/ and remembers the broken ones; the second walks the object trees of
 * the project's scenes and compares each named song's tempo with the beat clock on the same
 * object. The remembered set keeps a broken file from being reported again by the scenes that use
 * it.
 */
#include "game/rhythm/music_validation.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/audio/midi_file.h"
#include "engine/content/content_project.h"

namespace {

using engine::content::ContentProblem;

// Shared by the whole walk. The path and the problem list are borrowed from ValidateLevelMusic and
// must outlive this.
struct MusicCheck {
    const std::filesystem::path& contentDir;
    std::vector<ContentProblem>& problems;
    std::set<std::string> broken;  // reported once, by the file scan
};

// Returns the file's problem, or "" when it reads.
std::string MusicFileProblem(const std::filesystem::path& file, engine::MidiSong* song) {
    // Binary mode, since text mode may alter bytes on some platforms.
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot be read";
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    try {
        *song = engine::ReadMidiFile(bytes);
        return "";
    } catch (const engine::MidiFileError& e) {
        // Only a MIDI format error becomes a message; other exceptions go on to the caller.
        return e.what();
    }
}

// Checks one object, then calls itself for its children. The pointer grows on the way down, as in
// /objects/2/children/0, so a problem names its exact place in the scene file.
void CheckMusicObject(MusicCheck& check, const std::string& sceneFile, const nlohmann::json& object,
                      const std::string& pointer) {
    const auto components = object.find("components");
    if (components != object.end() && components->is_array()) {
        const nlohmann::json* music = nullptr;
        std::string musicPointer;
        // The same default as BeatHolder::_bpm, so a field left out of the scene is compared with
        // the tempo the game would use.
        int bpm = 120;
        // The whole list is read before anything is compared, because the BeatHolder may stand
        // after the LevelMusic.
        for (std::size_t i = 0; i < components->size(); ++i) {
            const auto& c = (*components)[i];
            if (!c.is_object() || !c.contains("type")) continue;
            const auto fields = c.find("fields");
            const bool hasFields = fields != c.end() && fields->is_object();
            if (c["type"] == "LevelMusic") {
                musicPointer = pointer + "/components/" + std::to_string(i) + "/fields/music";
                music = hasFields && fields->contains("music") ? &(*fields)["music"] : nullptr;
                if (!music || !music->is_string()) {
                    check.problems.push_back({sceneFile, musicPointer, "LevelMusic names no music file"});
                    // Clearing this skips the file check below, which would have no name to open.
                    music = nullptr;
                    musicPointer.clear();
                }
            }
            if (c["type"] == "BeatHolder" && hasFields && fields->contains("_bpm") &&
                (*fields)["_bpm"].is_number())
                bpm = (*fields)["_bpm"].get<int>();
        }
        if (music) {
            const std::string name = music->get<std::string>();
            engine::MidiSong song;
            const std::filesystem::path file = check.contentDir / name;
            const std::string problem = MusicFileProblem(file, &song);
            if (!problem.empty()) {
                // Canonical paths let different spellings of one file match. A missing file, or
                // one outside music/, is not in the set and is reported here.
                if (!check.broken.contains(std::filesystem::weakly_canonical(file).string()))
                    check.problems.push_back(
                        {sceneFile, musicPointer, "music file " + name + ": " + problem});
            } else {
                for (const auto& tempo : song.tempos) {
                    // 60e6 is the microseconds in a minute: 500000 per quarter gives 120 bpm. MIDI
                    // stores whole microseconds, so 130 bpm is kept as 461538 and reads back as
                    // about 130.0001; the tolerance below absorbs that.
                    const double fileBpm = 60e6 / tempo.microsecondsPerQuarter;
                    if (std::abs(fileBpm - bpm) > 0.01) {
                        check.problems.push_back(
                            {sceneFile, musicPointer,
                             fmt::format("music file {} plays at {:g} bpm at tick {}, but the BeatHolder "
                                         "beside it has {}; "
                                         "the music and the beat clock must share one tempo",
                                         name, fileBpm, tempo.tick, bpm)});
                        // The first tempo that differs is enough; later ones would repeat the
                        // report.
                        break;
                    }
                }
                if (song.tempos.empty() && bpm != 120)
                    check.problems.push_back({sceneFile, musicPointer,
                                              "music file " + name +
                                                  " sets no tempo (so 120 bpm), but the BeatHolder "
                                                  "beside it has " +
                                                  std::to_string(bpm)});
            }
        }
    }
    // Outside the components test, so an object without components still has its children checked.
    const auto children = object.find("children");
    if (children != object.end() && children->is_array())
        for (std::size_t i = 0; i < children->size(); ++i)
            CheckMusicObject(check, sceneFile, (*children)[i], pointer + "/children/" + std::to_string(i));
}

}  // namespace

std::vector<ContentProblem> ValidateLevelMusic(const std::filesystem::path& contentDir) {
    std::vector<ContentProblem> problems;
    MusicCheck check{contentDir, problems, {}};
    // With an error code, a missing music directory just skips this scan instead of throwing.
    std::error_code ec;
    const std::filesystem::path musicDir = contentDir / "music";
    if (std::filesystem::is_directory(musicDir, ec))
        for (const auto& entry : std::filesystem::directory_iterator(musicDir, ec)) {
            if (entry.path().extension() != ".mid") continue;
            engine::MidiSong song;
            const std::string problem = MusicFileProblem(entry.path(), &song);
            if (problem.empty()) continue;
            problems.push_back({"music/" + entry.path().filename().string(), "", problem});
            check.broken.insert(std::filesystem::weakly_canonical(entry.path()).string());
        }
    std::vector<ContentProblem> ignored;  // the content validation reports these
    const auto project = engine::content::ReadContentProject(contentDir, ignored);
    for (const auto& scene : project.scenes) {
        std::ifstream in(contentDir / scene.file);
        // Parsing without exceptions: bad or unreadable input gives a discarded value, tested
        // next.
        const auto json = nlohmann::json::parse(in, nullptr, false);
        if (json.is_discarded() || !json.is_object() || !json.contains("objects") ||
            !json["objects"].is_array())
            continue;  // a broken scene is the content validation's to report
        for (std::size_t i = 0; i < json["objects"].size(); ++i)
            CheckMusicObject(check, scene.file, json["objects"][i], "/objects/" + std::to_string(i));
    }
    return problems;
}
