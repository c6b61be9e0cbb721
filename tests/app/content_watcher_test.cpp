// The watcher in-process on a small content directory: what it watches, that a reload really
// builds the edited files (templates that fields refer to included), and what holds it back.
#include "app/content_watcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/content/component_schema.h"
#include "engine/content/content_project.h"
#include "engine/content/content_validator.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "game/game_content_types.h"
#include "support/engine_fixture.h"
#include "support/run_binary.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Keeps a template that a field names, as spawners do.
struct WatchedSampleHolder : Component {
    // The stage scene fills this with the path of the same prefab it also places as an object, so
    // one file reaches the scene in two ways and a reload has to refresh both.
    Ref<GameObject> sample;
};

// Writes the text beside the target and renames it into place, so a look at the file finds either
// the old text or the whole new one. The rename replaces an existing file, but it cannot replace a
// directory.
void Save(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    const fs::path temporary = file.string() + ".saving";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the rename below.
    std::ofstream(temporary, std::ios::trunc) << text;
    fs::rename(temporary, file);
}

// Both arguments are pasted into the JSON unescaped. A misspelt type such as "Imaeg" gives a file
// that still parses as JSON but names an unregistered component, so it is the validation that must
// catch it.
std::string Lamp(const std::string& colour, const std::string& type = "Image") {
    return R"({"format": "orbdance-prefab", "version": 1, "root": {"name": "Lamp", "components": [{"type": ")" +
           type + R"(", "fields": {"color": ")" + colour + R"("}}]}})";
}

class ContentWatcherTest : public testing_support::EngineTest {
protected:
    ContentWatcherTest() {
        RegisterGameContentTypes();
        // The constructor runs for every test, while the static makes the registration happen once
        // per process. The comma expression drops the registration's result and yields true.
        static const bool registered = (content::Register<WatchedSampleHolder>("WatchedSampleHolder")
                                            .Field("sample", &WatchedSampleHolder::sample),
                                        true);
        (void)registered;
        const fs::path c = dir_.path();
        Save(
            c / "build.json",
            R"({"format": "orbdance-build", "version": 1, "scenes": [{"name": "Stage", "file": "scenes/stage.json"}]})");
        Save(c / "project.json",
             R"({"format": "orbdance-project", "version": 1, "layers": {"0": "Default"}})");
        Save(c / "prefabs/lamp.json", Lamp("#FF0000"));
        Save(c / "prefabs/unused.json", Lamp("#0000FF"));
        Save(c / "music/song.mid", "not played: no sound in this run");
        Save(c / "scenes/stage.json", R"({"format": "orbdance-scene", "version": 1, "objects": [
            {"prefab": "prefabs/lamp.json"},
            {"name": "Holder", "components": [{"type": "WatchedSampleHolder",
                                               "fields": {"sample": {"prefab": "prefabs/lamp.json"}}}]},
            {"name": "Music", "components": [{"type": "LevelMusic", "fields": {"music": "music/song.mid"}}]}]})");
        // The build list has one scene, so index 0 is "Stage". The files above must be on disk
        // before this point.
        auto project = content::LoadContentProject(c);
        engine_.SetBuildList(content::MakeBuildList(project));
        engine_.LoadSceneNow(0);
    }

    Color LampColour() const { return GameObject::Find("Lamp")->GetComponent<Image>()->color(); }
    // Reads the colour through the holder's field, so it shows the template and not the Lamp
    // standing in the scene.
    Color SampleColour() const {
        return GameObject::Find("Holder")
            ->GetComponent<WatchedSampleHolder>()
            ->sample->GetComponent<Image>()
            ->color();
    }

    // The validation in-process; the count of calls shows whether a look checked anything.
    app::ContentWatcher::Validator Validator() {
        // The lambda keeps a pointer to the fixture for its counter, so a watcher must not outlive
        // the test; here each one is a local of a test body.
        return [this](const fs::path& dir) {
            ++validations_;
            std::vector<std::string> lines;
            for (auto& p : content::ValidateContent(dir)) lines.push_back(p.ToString());
            return lines;
        };
    }

    testing_support::TempDir dir_;
    int validations_ = 0;
};

TEST_F(ContentWatcherTest, WatchesTheSceneAndTheFilesItNamesOnly) {
    app::ContentWatcher watcher(engine_, dir_.path(), {"scenes/stage.json"}, Validator());
    watcher.Poll();
    // The lamp is named twice by the scene but listed once. The build and project files are not in
    // the list.
    EXPECT_EQ(watcher.watched(),
              (std::vector<std::string>{"music/song.mid", "prefabs/lamp.json", "scenes/stage.json"}));
    Save(dir_.path() / "prefabs/unused.json", Lamp("#00FF00"));
    watcher.Poll();
    EXPECT_EQ(validations_, 0);
}

TEST_F(ContentWatcherTest, AnEditIsBuiltAfreshAndABrokenOneLeavesTheSceneAsItWas) {
    app::ContentWatcher watcher(engine_, dir_.path(), {"scenes/stage.json"}, Validator());
    // This look comes before any edit and gives the later ones something to compare with; it
    // validates nothing, as the count of 1 after the next look shows.
    watcher.Poll();
    EXPECT_EQ(LampColour(), Color(1, 0, 0, 1));

    Save(dir_.path() / "prefabs/lamp.json", Lamp("#00FF00"));
    watcher.Poll();  // outside a frame the load is at once
    EXPECT_EQ(validations_, 1);
    EXPECT_EQ(LampColour(), Color(0, 1, 0, 1));
    EXPECT_EQ(SampleColour(), Color(0, 1, 0, 1));  // the template was read again too
    EXPECT_EQ(log_.Count(LogLevel::Info, "Watch: prefabs/lamp.json changed; scene 'Stage' reloaded"), 1);

    // The reference turns false once its object is destroyed, so it tells a kept scene from a
    // rebuilt one even if the colours were equal.
    Ref<GameObject> running = GameObject::Find("Lamp");
    Save(dir_.path() / "prefabs/lamp.json", Lamp("#0000FF", "Imaeg"));
    watcher.Poll();
    EXPECT_TRUE(running);
    EXPECT_EQ(LampColour(), Color(0, 1, 0, 1));
    EXPECT_EQ(log_.Count(LogLevel::Warning, "so the scene stays as it was"), 1);
    watcher.Poll();  // reported once per change, not at every look
    // One validation for the green edit and one for the broken one; the look just before added
    // none, though the file is still broken.
    EXPECT_EQ(validations_, 2);
    Frames(3);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);

    // A broken file that this scene does not use does not hold back an edit of one it does.
    Save(dir_.path() / "prefabs/unused.json", Lamp("#0000FF", "Imaeg"));
    Save(dir_.path() / "prefabs/lamp.json", Lamp("#FFFFFF"));
    watcher.Poll();
    // The old lamp is gone, so the scene was rebuilt and not patched in place.
    EXPECT_FALSE(running);
    EXPECT_EQ(LampColour(), Color(1, 1, 1, 1));
    EXPECT_EQ(log_.Count(LogLevel::Warning, "outside this scene"), 1);
}

// What a designer's editor, a crash or a hostile hand may leave in a watched file's place:
// the running scene stays as it was, with a warning, and the edit that makes the file good
// again is built. The contents are those the content fuzzer finds hardest.
TEST_F(ContentWatcherTest, AFileThatIsGoneOrNoFileOrNoContentLeavesTheSceneRunning) {
    const fs::path c = dir_.path();
    const std::string goodScene = [&] {
        std::ifstream in(c / "scenes/stage.json");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    // The inner lambda copies the text, because it is called long after the argument given to put
    // has gone.
    const auto put = [](const std::string& text) {
        return [text](const fs::path& file) { Save(file, text); };
    };
    // The brackets balance, so depth is the only thing out of the ordinary: two million
    // characters, nested a million deep.
    std::string deepArrays(1'000'000, '[');
    deepArrays += std::string(1'000'000, ']');
    std::string deepObjects = R"({"format": "orbdance-scene", "version": 1, "objects": [)";
    // Each round opens an object and its children array, and each round of the next loop closes
    // one such pair; the last "]}" closes the scene's own.
    for (int i = 0; i < 15000; ++i) deepObjects += R"({"name": "n", "children": [)";
    for (int i = 0; i < 15000; ++i) deepObjects += "]}";
    deepObjects += "]}";
    // Each row turns the good file at the given path into one bad state. The binary row passes its
    // length, 12, because its first byte is a zero and a plain C string would end there. The last
    // row stretches an empty file to 9 MiB.
    const struct {
        const char* what;
        std::function<void(const fs::path&)> spoil;
    } kCases[] = {
        {"deleted", [](const fs::path& f) { fs::remove(f); }},
        {"renamed", [](const fs::path& f) { fs::rename(f, f.string() + ".bak"); }},
        {"a FIFO", [](const fs::path& f) { fs::remove(f), ::mkfifo(f.c_str(), 0600); }},
        {"a directory", [](const fs::path& f) { fs::remove(f), fs::create_directory(f); }},
        {"a million nested arrays", put(deepArrays)},
        {"objects nested 15000 deep", put(deepObjects)},
        {"binary", put(std::string("\0\xff\xfe{\"format\x00", 12))},
        {"cut short", put(R"({"format": "orbdance-scene", "version": 1, "objects": [{"pref)")},
        {"empty", put("")},
        {"larger than content may be", [](const fs::path& f) { Save(f, ""), fs::resize_file(f, 9u << 20); }},
    };
    // Runs on across both files, so the restored colour alternates: green on odd passes, magenta
    // on even ones. It therefore differs from the colour before, the first pass starting from red.
    int colour = 0;
    for (const char* file : {"scenes/stage.json", "prefabs/lamp.json"})
        for (const auto& row : kCases) {
            SCOPED_TRACE(std::string(file) + " " + row.what);
            // A new watcher for each pass takes its first look at good files, so nothing carries
            // over from the previous row.
            app::ContentWatcher watcher(engine_, c, {"scenes/stage.json"}, Validator());
            watcher.Poll();
            Ref<GameObject> running = GameObject::Find("Lamp");
            ASSERT_TRUE(running);
            const Color before = LampColour();
            // The log keeps growing over the passes, so the check below compares with the count
            // taken here.
            const int warnings = log_.Count(LogLevel::Warning, "so the scene stays as it was");
            const fs::path full = c / file;
            fs::remove(full.string() + ".bak");
            row.spoil(full);
            watcher.Poll();
            EXPECT_TRUE(running);
            EXPECT_EQ(LampColour(), before);
            EXPECT_EQ(log_.Count(LogLevel::Warning, "so the scene stays as it was"), warnings + 1);
            // A load put off to a later frame would show up here.
            Frames(2);
            EXPECT_TRUE(running);

            // Good again, with a new colour: built.
            fs::remove_all(full);
            const std::string next = ++colour % 2 ? "#00FF00" : "#FF00FF";
            // Both files are written whichever was spoiled, and the path was cleared first because
            // a directory may stand there.
            Save(c / "prefabs/lamp.json", Lamp(next));
            Save(c / "scenes/stage.json", goodScene);
            watcher.Poll();
            EXPECT_FALSE(running);
            ASSERT_TRUE(GameObject::Find("Lamp"));
            EXPECT_EQ(LampColour(), colour % 2 ? Color(0, 1, 0, 1) : Color(1, 0, 1, 1));
        }
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

}  // namespace
