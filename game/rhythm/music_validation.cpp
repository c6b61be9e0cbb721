#include "game/rhythm/music_validation.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <string>

#include "engine/audio/midi_file.h"
#include "engine/content/content_files.h"
#include "engine/content/content_project.h"
#include "engine/content/object_builder.h"
#include "engine/core/message_text.h"

namespace {

using engine::content::ContentProblem;

struct MusicCheck {
    const engine::content::ContentFiles& files;
    std::vector<ContentProblem>& problems;
    std::set<std::string> broken;  // reported once, by the file scan
};

// Returns the file's problem, or "" when it reads. `name` is content-relative.
std::string MusicFileProblem(const engine::content::ContentFiles& files, const std::string& name,
                             engine::MidiSong* song) {
    std::string problem;
    const auto bytes = files.ReadBytes(name, problem);
    if (!bytes) return problem;
    try {
        *song = engine::ReadMidiFile(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
        return "";
    } catch (const engine::MidiFileError& e) {
        return e.what();
    }
}

void CheckMusicObject(MusicCheck& check, const std::string& sceneFile, const nlohmann::json& object,
                      const std::string& pointer, int depth) {
    // Deeper objects are refused by the scene check, which says so at this very path.
    if (depth >= engine::content::kMaximumObjectNesting || !object.is_object()) return;
    const auto components = object.find("components");
    if (components != object.end() && components->is_array()) {
        const nlohmann::json* music = nullptr;
        std::string musicPointer;
        int bpm = 120;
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
            const std::string problem = MusicFileProblem(check.files, name, &song);
            if (!problem.empty()) {
                if (!check.broken.contains(std::filesystem::path(name).lexically_normal().generic_string()))
                    check.problems.push_back(
                        {sceneFile, musicPointer,
                         "music file '" + engine::ShortForMessage(name) + "': " + problem});
            } else {
                for (const auto& tempo : song.tempos) {
                    const double fileBpm = 60e6 / tempo.microsecondsPerQuarter;
                    if (std::abs(fileBpm - bpm) > 0.01) {
                        check.problems.push_back(
                            {sceneFile, musicPointer,
                             fmt::format("music file {} plays at {:g} bpm at tick {}, but the BeatHolder "
                                         "beside it has {}; "
                                         "the music and the beat clock must share one tempo",
                                         name, fileBpm, tempo.tick, bpm)});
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
    const auto children = object.find("children");
    if (children != object.end() && children->is_array())
        for (std::size_t i = 0; i < children->size(); ++i)
            CheckMusicObject(check, sceneFile, (*children)[i], pointer + "/children/" + std::to_string(i),
                             depth + 1);
}

}  // namespace

std::vector<ContentProblem> ValidateLevelMusic(const std::filesystem::path& contentDir) {
    std::vector<ContentProblem> problems;
    const engine::content::ContentFiles files(contentDir);
    MusicCheck check{files, problems, {}};
    std::error_code ec;
    const std::filesystem::path musicDir = contentDir / "music";
    if (std::filesystem::is_directory(musicDir, ec))
        for (const auto& entry : std::filesystem::directory_iterator(musicDir, ec)) {
            if (entry.path().extension() != ".mid") continue;
            const std::string name = "music/" + entry.path().filename().string();
            engine::MidiSong song;
            const std::string problem = MusicFileProblem(files, name, &song);
            if (problem.empty()) continue;
            problems.push_back({name, "", problem});
            check.broken.insert(name);
        }
    std::vector<ContentProblem> ignored;  // the content validation reports these
    const auto project = engine::content::ReadContentProject(contentDir, ignored);
    for (const auto& scene : project.scenes) {
        std::vector<engine::content::PendingReference> references;
        engine::content::ReadContext ctx(scene.file, ignored, references);
        const auto json = files.Read(scene.file, ctx);
        if (!json || !json->is_object() || !json->contains("objects") || !(*json)["objects"].is_array())
            continue;  // a broken scene is the content validation's to report
        const auto& objects = (*json)["objects"];
        for (std::size_t i = 0; i < objects.size(); ++i)
            CheckMusicObject(check, scene.file, objects[i], "/objects/" + std::to_string(i), 0);
    }
    return problems;
}
