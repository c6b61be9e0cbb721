// Feeds arbitrary bytes to the scene loader as a scene file that may also name itself as a
// prefab. Any crash, hang or sanitizer report is a bug: bad content must only ever become
// problems with file and path.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/content/component_schema.h"
#include "engine/content/content_error.h"
#include "engine/content/memory_content_files.h"
#include "engine/content/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

enum class Kind { One, Two };

struct Sample : engine::Component {
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    engine::Vector3 offset{};
    engine::Quaternion turn = engine::IdentityRotation();
    engine::Color tint;
    Kind kind = Kind::One;
    std::vector<int> list;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::Transform> anchor;
    std::vector<engine::Ref<engine::GameObject>> many;
};

void RegisterOnce() {
    static const bool done = [] {
        engine::content::RegisterEnum<Kind>("Kind", {{"One", Kind::One}, {"Two", Kind::Two}});
        engine::content::Register<Sample>("Sample")
            .Field("flag", &Sample::flag)
            .Field("count", &Sample::count)
            .Field("speed", &Sample::speed)
            .Field("label", &Sample::label)
            .Field("offset", &Sample::offset)
            .Field("turn", &Sample::turn)
            .Field("tint", &Sample::tint)
            .Field("kind", &Sample::kind)
            .Field("list", &Sample::list)
            .Field("target", &Sample::target)
            .Field("anchor", &Sample::anchor)
            .Field("many", &Sample::many);
        engine::Log::SetStderrEnabled(false);
        return true;
    }();
    (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RegisterOnce();
    // One engine for the whole run: every input loads a scene over the last one, so no
    // input pays for building the engine, and each input is parsed once.
    static engine::Engine engine;
    // A prefab is loaded through a scene that instantiates it; anything else is the scene,
    // which may also name itself as a prefab.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool asPrefab = text.find("orbdance-prefab") != std::string::npos;
    engine::content::MemoryContentFiles files;
    files.Set(
        "scenes/a.json",
        asPrefab
            ? R"({"format": "orbdance-scene", "version": 1, "objects": [{"prefab": "prefabs/self.json"}]})"
            : text);
    files.Set("prefabs/self.json", text);
    files.Set(
        "prefabs/p.json",
        R"({"format": "orbdance-prefab", "version": 1, "root": {"name": "P", "children": [{"name": "C"}]}})");
    engine::content::SceneLoader loader(files);
    engine.SetBuildList({{"a", [&](engine::Scene&) { loader.LoadScene("scenes/a.json"); }}});
    engine.LoadSceneNow(0);
    engine.Step(1.0 / 60.0);
    return 0;
}
