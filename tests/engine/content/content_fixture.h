/*
 * Lets a test write a whole content directory as text and play it. Write puts single files into a
 * temporary directory, WriteProject adds the build list and settings, and Scene and Prefab wrap
 * object JSON in the required header. Play then reads that directory through the real loading
 * code, so the files must be written before it is called.
 */
#pragma once
// Content directories written by the test, and a component with one field of every kind.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/component_schema.h"
#include "engine/content/content_project.h"
#include "engine/content/scene_loader.h"
#include "support/engine_fixture.h"
#include "support/run_binary.h"

namespace content_test {

enum class Mood { Calm, Wild };

// The defaults matter to tests that leave a field out of the JSON, as such a field keeps the value
// given here.
struct Everything : engine::Component {
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    engine::Vector3 offset{0, 0, 0};
    engine::Color tint;
    Mood mood = Mood::Calm;
    std::vector<float> weights;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::Transform> anchor;
    engine::Ref<engine::GameObject> spawn;  // a prefab
    std::vector<engine::Ref<engine::GameObject>> many;
    // Left out of the registration, so content cannot set it. Awake copies speed here: the loaded
    // value shows that fields were filled before Awake ran, 0 that they were not, and -1 that
    // Awake has not run.
    float seenInAwake = -1;
    void Awake() override { seenInAwake = speed; }
};

inline void RegisterTestTypes() {
    // The initialiser of a function's static runs once per process, so every fixture can call this
    // without registering the types twice.
    static const bool once = [] {
        engine::content::RegisterEnum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Wild", Mood::Wild}});
        engine::content::Register<Everything>("Everything")
            .Field("flag", &Everything::flag)
            .Field("count", &Everything::count)
            .Field("speed", &Everything::speed)
            .Field("label", &Everything::label)
            .Field("offset", &Everything::offset)
            .Field("tint", &Everything::tint)
            .Field("mood", &Everything::mood)
            .Field("weights", &Everything::weights)
            .Field("target", &Everything::target)
            .Field("anchor", &Everything::anchor)
            .Field("spawn", &Everything::spawn)
            .Field("many", &Everything::many);
        return true;
    }();
    (void)once;
}

class ContentTest : public testing_support::EngineTest {
protected:
    ContentTest() { RegisterTestTypes(); }

    // Missing parent directories are created and an existing file is replaced, so a test can write
    // the same path again to change it. The temporary stream closes at the end of its statement,
    // which puts the text on disk before the next read.
    void Write(const std::string& relative, const std::string& text) {
        auto p = dir_.path() / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // A build list of the given scene files (named after their stems) and default settings.
    void WriteProject(const std::vector<std::string>& sceneFiles) {
        std::string scenes;
        // For "scenes/a.json" this adds {"name": "a", "file": "scenes/a.json"}. Names are stems,
        // so files of the same stem in different directories get the same scene name. Paths are
        // not escaped and must not contain quotes or backslashes.
        for (auto& f : sceneFiles)
            scenes += std::string(scenes.empty() ? "" : ",") + "{\"name\": \"" +
                      std::filesystem::path(f).stem().string() + "\", \"file\": \"" + f + "\"}";
        Write("build.json", "{\"format\": \"orbdance-build\", \"version\": 1, \"scenes\": [" + scenes + "]}");
        Write("project.json",
              "{\"format\": \"orbdance-project\", \"version\": 1, \"layers\": {\"0\": \"Default\"}}");
    }
    // Takes the objects as a comma-separated list, while Prefab takes exactly one object. Neither
    // parses its argument, so tests can pass faulty JSON through them.
    static std::string Scene(const std::string& objects) {
        return "{\"format\": \"orbdance-scene\", \"version\": 1, \"objects\": [" + objects + "]}";
    }
    static std::string Prefab(const std::string& root) {
        return "{\"format\": \"orbdance-prefab\", \"version\": 1, \"root\": " + root + "}";
    }
    // Loads scene index 0 of the directory into the engine.
    void Play(int index = 0) {
        // The directory is read anew on each call, and a project with problems throws here, before
        // the engine is touched. The build list has to be set first because the index counts its
        // entries.
        auto project = engine::content::LoadContentProject(dir_.path());
        engine_.SetBuildList(engine::content::MakeBuildList(project));
        engine_.LoadSceneNow(index);
    }

    testing_support::TempDir dir_;
};

}  // namespace content_test
