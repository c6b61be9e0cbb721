/*
 * Follows settings through whole runs of the game. A ContainerService in a scene copies a template
 * that carries a ConfigService, which clones the listed settings assets, overlays values stored
 * under each clone's name, and serves the clones by type through static Get. When the service goes
 * away, the clones' values are written back to the preferences. Each Launch stands for one run,
 * and its scope matters because leaving it ends the run and triggers that save. One test uses JSON
 * content on disk; the others build the same setup in code.
 */
#include "runtime/service/config_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/asset_library.h"
#include "engine/content/content_project.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/player_prefs.h"
#include "engine/core/preferences.h"
#include "engine/core/scene.h"
#include "engine/core/static_state.h"
#include "runtime/runtime_content_types.h"
#include "runtime/service/container_service.h"
#include "runtime/service/example/some_settings1.h"
#include "runtime/service/example/some_settings2.h"
#include "runtime/service/example/test_container.h"
#include "runtime/service/settings_container.h"
#include "support/run_binary.h"

using namespace engine;
using Vantrel::Runtime::Service::ConfigService;
using Vantrel::Runtime::Service::ContainerService;
using Vantrel::Runtime::Service::SettingsContainer;
using Vantrel::Runtime::Service::Example::SomeSettings1;
using Vantrel::Runtime::Service::Example::SomeSettings2;

namespace {

// One run of the game: a fresh engine context over the preferences file that every run shares.
struct Launch {
    Engine engine;
    // Preferences are loaded before the engine receives them, so stored values are ready when the
    // first scene creates a ConfigService.
    explicit Launch(const std::filesystem::path& preferencesFile) {
        auto prefs = std::make_unique<Preferences>(preferencesFile);
        prefs->Load();
        engine.SetPreferences(std::move(prefs));
    }
    // Looks in the persistent scene as well, because the container outlives the scene that made
    // it. Each name match adds 1 to the count.
    int ObjectsNamed(const std::string& name) {
        int n = 0;
        for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
            for (GameObject* g : scene->objects()) n += g->name == name;
        return n;
    }
};

class ConfigServiceTest : public testing::Test {
protected:
    // ConfigService keeps static state, so it is reset both before and after each test. The stderr
    // threshold only quiets the console: log_ still sees Info messages, which a test below counts.
    ConfigServiceTest() {
        Log::SetStderrMinimumLevel(LogLevel::Error);
        Vantrel::Runtime::RegisterRuntimeContentTypes();
        ConfigService::ResetForTests();
    }
    ~ConfigServiceTest() override { ConfigService::ResetForTests(); }

    std::filesystem::path Prefs() const { return dir_.path() / "data" / "preferences.json"; }
    // The stored text of a key, parsed, as the next run would read it.
    nlohmann::json Stored(const std::string& key) const {
        return nlohmann::json::parse(
            testing_support::ReadJson(Prefs().string())["values"][key]["string"].get<std::string>());
    }

    // Assets made in code: "First" and "Second" of one type, then a SomeSettings1.
    SomeSettings2 first_, second_;
    SomeSettings1 other_;
    // Held by the fixture, like the assets above, so that they outlive the Launch local to a test,
    // whose objects refer to them.
    SettingsContainer container_;

    // The names matter, since a clone's name such as "First(Clone)" is its storage key. So does
    // the order of the sources: First comes ahead of Second, which decides what Get returns for
    // their shared type.
    ConfigServiceTest& ListAssets() {
        first_.name = "First";
        first_.Text = "first";
        second_.name = "Second";
        second_.Text = "second";
        other_.name = "Other";
        container_.sources = {Ref<DataAsset>(&first_), Ref<DataAsset>(&second_), Ref<DataAsset>(&other_)};
        return *this;
    }
    // A scene with `services` ContainerServices whose template carries a ConfigService.
    void PlayCodeScene(Launch& launch, int services, bool withContainer = true) {
        // The template is built in the asset scene so that the level itself holds only copies of
        // it. The previous building scene is put back before the level loads; otherwise later
        // objects would be created among the assets.
        Scene* outer = launch.engine.SetBuildingScene(&launch.engine.assetScene());
        Ref<GameObject> tmpl = GameObject::Create("Config");
        auto config = tmpl->AddComponent<ConfigService>();
        if (withContainer) config->settingsContainer = Ref<SettingsContainer>(&container_);
        launch.engine.SetBuildingScene(outer);
        // The template and count are captured by value because the builder runs again, long after
        // this function has returned, when a test reloads scene 0.
        launch.engine.SetBuildList(
            {{"Level", [tmpl, services](Scene&) {
                  for (int i = 0; i < services; ++i)
                      GameObject::Create("Services")->AddComponent<ContainerService>()->container = tmpl;
              }}});
        launch.engine.LoadSceneNow(0);
    }

    testing_support::TempDir dir_;
    LogCapture log_;
};

TEST_F(ConfigServiceTest, ValuesChangedAtRunTimeAreStoredAndComeBackAtTheNextLaunch) {
    const auto content = dir_.path() / "content";
    auto write = [&](const std::string& file, const std::string& text) {
        std::filesystem::create_directories((content / file).parent_path());
        testing_support::WriteText((content / file).string(), text);
    };
    // The order here gives the scene indexes used below: Boot is 0 and Level is 1.
    write("build.json", R"({"format": "orbdance-build", "version": 1, "scenes": [
        {"name": "Boot", "file": "scenes/boot.json"}, {"name": "Level", "file": "scenes/level.json"}]})");
    write("project.json", R"({"format": "orbdance-project", "version": 1})");
    write("assets/some1.json", R"({"format": "orbdance-asset", "version": 1, "type": "SomeSettings1",
        "name": "SomeSettings1", "fields": {"Text": "one"}})");
    // Has no fields, so Text keeps the default of the class, "some2", while the asset above
    // overrides its own with "one".
    write("assets/some2.json",
          R"({"format": "orbdance-asset", "version": 1, "type": "SomeSettings2", "name": "SomeSettings2"})");
    write("assets/settings.json", R"({"format": "orbdance-asset", "version": 1, "type": "SettingsContainer",
        "fields": {"sources": [{"asset": "assets/some2.json"}, {"asset": "assets/some1.json"}]}})");
    write("prefabs/config.json", R"({"format": "orbdance-prefab", "version": 1, "root": {"name": "Config",
        "components": [{"type": "ConfigService", "fields": {"settingsContainer": {"asset": "assets/settings.json"}}}]}})");
    // Both scenes contain this same object, which lets the test check that the second one does not
    // make another container.
    const std::string services =
        R"({"name": "Services", "components": [{"type": "ContainerService", "fields": {"container": {"prefab": "prefabs/config.json"}}}]})";
    // Services is listed ahead of Reader, which reads a setting when it starts and needs the
    // container to exist by then.
    write("scenes/boot.json", R"({"format": "orbdance-scene", "version": 1, "objects": [)" + services + R"(,
        {"name": "Reader", "components": [{"type": "TestContainer"}]},
        {"name": "Example", "components": [{"type": "ExampleScript", "fields": {"_buttonNextLevel": null}}]}]})");
    write("scenes/level.json",
          R"({"format": "orbdance-scene", "version": 1, "objects": [)" + services + "]}");
    const auto project = content::LoadContentProject(content);

    {
        // The inner scope ends the first run: destroying the engine is what saves the settings
        // checked after the block.
        Launch launch(Prefs());
        launch.engine.SetBuildList(content::MakeBuildList(project));
        launch.engine.LoadSceneNow(0);
        ASSERT_TRUE(ConfigService::IsInitialized());
        auto some2 = ConfigService::Get<SomeSettings2>();
        ASSERT_TRUE(some2);
        EXPECT_EQ(some2->name, "SomeSettings2(Clone)");
        EXPECT_EQ(some2->Text, "some2") << "never stored: the asset's own value";
        EXPECT_EQ(ConfigService::Get<SomeSettings1>()->Text, "one");
        // TestContainer logs its setting on start, which needs a frame after the scene has loaded.
        launch.engine.StepFrames(1);
        EXPECT_EQ(log_.Count(LogLevel::Info, "some2"), 1) << "TestContainer shows the setting at start";

        // The container survives scene loads, and later scenes' ContainerServices make no other.
        launch.engine.LoadSceneNow(1);
        EXPECT_EQ(launch.ObjectsNamed("Config(Clone)"), 1);
        EXPECT_TRUE(ConfigService::Get<SomeSettings2>() == some2);

        some2->Text = "changed at run time";
        // Loads the source asset by path to show that writing to the clone left it as it was.
        auto source =
            launch.engine.GetSystem<content::AssetLibrary>().Load<SomeSettings2>("assets/some2.json");
        EXPECT_EQ(source->Text, "some2") << "the copy is not the asset";
    }
    EXPECT_FALSE(ConfigService::IsInitialized());
    EXPECT_EQ(Stored("SomeSettings2(Clone)"), nlohmann::json({{"Text", "changed at run time"}}));
    // Settings that nobody changed are stored as well, so a later edit to the asset would be
    // hidden by the stored value.
    EXPECT_EQ(Stored("SomeSettings1(Clone)"), nlohmann::json({{"Text", "one"}}));

    {
        Launch launch(Prefs());
        launch.engine.SetBuildList(content::MakeBuildList(project));
        // Starts directly in the second scene, so the stored values must come back through
        // whichever ContainerService runs first.
        launch.engine.LoadSceneNow(1);
        EXPECT_EQ(ConfigService::Get<SomeSettings2>()->Text, "changed at run time");
        EXPECT_EQ(ConfigService::Get<SomeSettings1>()->Text, "one");
    }
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(ConfigServiceTest, GetGivesTheFirstCopyOfTheType) {
    ListAssets();
    Launch launch(Prefs());
    PlayCodeScene(launch, 1);
    auto got = ConfigService::Get<SomeSettings2>();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->name, "First(Clone)");
    EXPECT_EQ(got->Text, "first");
    EXPECT_NE(got.get(), &first_);
    EXPECT_EQ(ConfigService::Get<SomeSettings1>()->name, "Other(Clone)");
    // The search goes through the clones in source order and accepts derived types, so DataAsset
    // finds First before Second and Other.
    EXPECT_TRUE(ConfigService::Get<DataAsset>() == got) << "a base type matches every copy";
    EXPECT_FALSE(ConfigService::Get<SettingsContainer>()) << "not listed";
    got->Text = "changed";
    EXPECT_EQ(first_.Text, "first");

    StaticState::ResetAll();  // what a test harness does between scenarios
    EXPECT_FALSE(ConfigService::IsInitialized());
    // Resetting static state also destroys the clones, so a handle kept from before turns empty
    // instead of dangling.
    EXPECT_FALSE(got);
}

TEST_F(ConfigServiceTest, OnlyTheFirstContainerServiceMakesTheContainerUntilTheServiceIsGone) {
    ListAssets();
    Launch launch(Prefs());
    PlayCodeScene(launch, 2);
    EXPECT_EQ(launch.ObjectsNamed("Config(Clone)"), 1);
    auto copy = ConfigService::Get<SomeSettings2>();
    copy->Text = "kept";

    // Destroy only marks the object; it goes away, and its settings are saved, during the next
    // frame.
    Destroy(GameObject::Find("Config(Clone)"));
    launch.engine.StepFrames(1);
    EXPECT_FALSE(ConfigService::IsInitialized());
    EXPECT_FALSE(copy) << "handles die with the copies";
    EXPECT_EQ(Stored("First(Clone)"), nlohmann::json({{"Text", "kept"}}));
    EXPECT_EQ(Stored("Second(Clone)"), nlohmann::json({{"Text", "second"}}));

    // The next scene's ContainerService makes the container again, with the stored values.
    launch.engine.LoadSceneNow(0);
    EXPECT_EQ(launch.ObjectsNamed("Config(Clone)"), 1);
    // The asset still says "first", so "kept" can only have come from the preferences.
    EXPECT_EQ(ConfigService::Get<SomeSettings2>()->Text, "kept");
}

TEST_F(ConfigServiceTest, ADamagedStoredValueIsLoggedAndReplacedAtTheNextSave) {
    ListAssets();
    Launch launch(Prefs());
    // The JSON is cut off on purpose. Both values must be in place before the scene loads, because
    // they are read when the container is made.
    PlayerPrefs::SetString("First(Clone)", "{\"Text\": ");
    PlayerPrefs::SetString("Other(Clone)", R"({"Text": "stored"})");
    PlayCodeScene(launch, 1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "First(Clone)"), 1);
    EXPECT_EQ(ConfigService::Get<SomeSettings2>()->Text, "first");
    EXPECT_EQ(ConfigService::Get<SomeSettings1>()->Text, "stored") << "later settings still load";
    Destroy(GameObject::Find("Config(Clone)"));
    launch.engine.StepFrames(1);
    // The clone kept its asset text after the failed read, and saving that overwrites the broken
    // entry.
    EXPECT_EQ(Stored("First(Clone)"), nlohmann::json({{"Text", "first"}}));
}

TEST_F(ConfigServiceTest, MissingPiecesFailTheirStepWithAnError) {
    Launch launch(Prefs());
    // A reader with no service before it.
    launch.engine.SetBuildList(
        {{"Reader", [](Scene&) {
              GameObject::Create("Reader")->AddComponent<Vantrel::Runtime::Service::Example::TestContainer>();
          }}});
    launch.engine.LoadSceneNow(0);
    // The failure shows up in the reader's start step, and the engine logs it under the object's
    // name instead of letting it escape from the test.
    launch.engine.StepFrames(1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "'Reader'"), 1);

    // A service without a container.
    PlayCodeScene(launch, 1, false);
    EXPECT_EQ(log_.Count(LogLevel::Error, "(ConfigService)"), 1);
    EXPECT_FALSE(ConfigService::IsInitialized());
}

}  // namespace
