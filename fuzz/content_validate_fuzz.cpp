// Feeds arbitrary bytes to `orbdance validate`'s content checks, and to the watcher's
// walk over the files a scene names, as a scene file of a small content directory that also
// uses them as a prefab, a data asset and a level's music. The levels' music check reads
// scenes as the loader builds them and the MIDI reader's bytes, both fuzzed by their own
// targets; it is not linked here, because clang 14 cannot compile the game's coroutine units
// with the fuzzer's sanitizers ("Cannot represent a difference across sections").
// Any crash, hang or sanitizer report is a bug.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/content_watcher.h"
#include "engine/content/content_validator.h"
#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;

void WriteContentFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// One directory for the run: each input overwrites the same few files.
const fs::path& FuzzContentDirectory() {
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "orbdance-validate-fuzz-XXXXXX").string();
        fs::path made = mkdtemp(pattern.data());
        for (const char* sub : {"scenes", "prefabs", "assets", "music"}) fs::create_directories(made / sub);
        WriteContentFile(made / "build.json", R"({"format": "orbdance-build", "version": 1,
            "scenes": [{"name": "A", "file": "scenes/a.json"}, {"name": "B", "file": "scenes/b.json"}]})");
        WriteContentFile(made / "project.json", R"({"format": "orbdance-project", "version": 1,
            "layers": {"0": "Default"}})");
        // A scene that names the input as each other kind of content file.
        WriteContentFile(made / "scenes/b.json", R"({"format": "orbdance-scene", "version": 1, "objects": [
            {"prefab": "prefabs/input.json"},
            {"name": "M", "components": [{"type": "LevelMusic", "fields": {"music": "music/input.mid"}},
                                        {"type": "BeatHolder", "fields": {"_bpm": 120}}]}]})");
        engine::Log::SetStderrEnabled(false);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(FuzzContentDirectory(), ec);
        });
        return made;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& dir = FuzzContentDirectory();
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* file : {"scenes/a.json", "prefabs/input.json", "assets/input.json", "music/input.mid"})
        WriteContentFile(dir / file, text);
    (void)engine::content::ValidateContent(dir);
    (void)app::ContentFilesUsedBy(dir, "scenes/a.json");
    return 0;
}
