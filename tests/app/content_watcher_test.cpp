// The watcher in-process on a small content directory: what it watches, that a reload really
// builds the edited files (templates that fields refer to included), and what holds it back.
#include "app/content_watcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
    // Filled from a {"prefab": ...} value in the scene file, so it refers to a template and not to
    // an object placed in the scene.
    Ref<GameObject> sample;
};

// Writes beside the target and then renames over it, so a reader finds either the old text or the
// new, never half a file. The stream is a temporary that closes at the end of its statement, which
// gets the text to the file before the rename. Staying in the same directory keeps the rename
// within one file system.
void Save(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    const fs::path temporary = file.string() + ".saving";
    std::ofstream(temporary, std::ios::trunc) << text;
    fs::rename(temporary, file);
}

// A prefab with a single component, built from raw string pieces around the two values. Passing a
// type name that does not exist, such as "Imaeg", gives a file that is still valid JSON but fails
// validation.
std::string Lamp(const std::string& colour, const std::string& type = "Image") {
    return R"({"format": "orbdance-prefab", "version": 1, "root": {"name": "Lamp", "components": [{"type": ")" +
           type + R"(", "fields": {"color": ")" + colour + R"("}}]}})";
}

// Sets up a small content directory with one loaded scene. lamp.json is used twice, as a placed
// object and as the template in the Holder's field, so a test can tell whether a reload refreshed
// both.
class ContentWatcherTest : public testing_support::EngineTest {
protected:
    ContentWatcherTest() {
        RegisterGameContentTypes();
        // The constructor runs once per test but the static initialiser once per process, so the
        // type is registered a single time. The comma expression only serves to give the variable
        // a value.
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
        // No scene names this file. It stands for content that lies in the directory but does not
        // concern the running scene.
        Save(c / "prefabs/unused.json", Lamp("#0000FF"));
        Save(c / "music/song.mid", "not played: no sound in this run");
        Save(c / "scenes/stage.json", R"({"format": "orbdance-scene", "version": 1, "objects": [
            {"prefab": "prefabs/lamp.json"},
            {"name": "Holder", "components": [{"type": "WatchedSampleHolder",
                                               "fields": {"sample": {"prefab": "prefabs/lamp.json"}}}]},
            {"name": "Music", "components": [{"type": "LevelMusic", "fields": {"music": "music/song.mid"}}]}]})");
        // The project is read from disk, so this has to come after the files above are saved.
        auto project = content::LoadContentProject(c);
        engine_.SetBuildList(content::MakeBuildList(project));
        engine_.LoadSceneNow(0);
    }

    // Both colour helpers look the object up by name on each call, since a reload replaces the
    // objects. They expect a loaded scene and do not check for a missing one.
    Color LampColour() const { return GameObject::Find("Lamp")->GetComponent<Image>()->color(); }
    Color SampleColour() const {
        return GameObject::Find("Holder")
            ->GetComponent<WatchedSampleHolder>()
            ->sample->GetComponent<Image>()
            ->color();
    }

    // The validation in-process; the count of calls shows whether a look checked anything.
    app::ContentWatcher::Validator Validator() {
        // Captures the fixture to count calls, so the watcher must not be used after the fixture
        // is gone. It validates the whole directory, unused files included.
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
    // The list is sorted and holds lamp.json once, although the scene names it twice.
    EXPECT_EQ(watcher.watched(),
              (std::vector<std::string>{"music/song.mid", "prefabs/lamp.json", "scenes/stage.json"}));
    Save(dir_.path() / "prefabs/unused.json", Lamp("#00FF00"));
    watcher.Poll();
    // Neither the first look nor the edit of an unwatched file may cost a validation.
    EXPECT_EQ(validations_, 0);
}

TEST_F(ContentWatcherTest, AnEditIsBuiltAfreshAndABrokenOneLeavesTheSceneAsItWas) {
    app::ContentWatcher watcher(engine_, dir_.path(), {"scenes/stage.json"}, Validator());
    watcher.Poll();
    // The first poll only takes note of the files. #FF0000 reads as (1, 0, 0), with alpha 1 as
    // none is given.
    EXPECT_EQ(LampColour(), Color(1, 0, 0, 1));

    Save(dir_.path() / "prefabs/lamp.json", Lamp("#00FF00"));
    watcher.Poll();  // outside a frame the load is at once
    EXPECT_EQ(validations_, 1);
    EXPECT_EQ(LampColour(), Color(0, 1, 0, 1));
    EXPECT_EQ(SampleColour(), Color(0, 1, 0, 1));  // the template was read again too
    EXPECT_EQ(log_.Count(LogLevel::Info, "Watch: prefabs/lamp.json changed; scene 'Stage' reloaded"), 1);

    // Follows the object itself and not its name: it stays set while that object lives and turns
    // empty once a reload destroys it. That tells an untouched scene from one rebuilt with the
    // same colour.
    Ref<GameObject> running = GameObject::Find("Lamp");
    Save(dir_.path() / "prefabs/lamp.json", Lamp("#0000FF", "Imaeg"));
    watcher.Poll();
    EXPECT_TRUE(running);
    EXPECT_EQ(LampColour(), Color(0, 1, 0, 1));
    EXPECT_EQ(log_.Count(LogLevel::Warning, "so the scene stays as it was"), 1);
    watcher.Poll();  // reported once per change, not at every look
    // One validation for the good edit and one for the broken edit; the extra poll adds none.
    EXPECT_EQ(validations_, 2);
    // Gives a load that was wrongly queued a few frames in which to run and log its error.
    Frames(3);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);

    // A broken file that this scene does not use does not hold back an edit of one it does.
    Save(dir_.path() / "prefabs/unused.json", Lamp("#0000FF", "Imaeg"));
    // This also repairs the broken lamp.json from above. The validator still reports unused.json,
    // so the reload happens only if problems outside the scene's own files are set apart and
    // merely warned about.
    Save(dir_.path() / "prefabs/lamp.json", Lamp("#FFFFFF"));
    watcher.Poll();
    EXPECT_FALSE(running);
    EXPECT_EQ(LampColour(), Color(1, 1, 1, 1));
    EXPECT_EQ(log_.Count(LogLevel::Warning, "outside this scene"), 1);
}

}  // namespace
