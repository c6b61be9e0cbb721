// Building a scene of the game's size from content: 600 objects in a tree, each with a
// component of a dozen fields, references and prefab instances. File reading is left out
// (the content is served from memory) so the figure is the loader's own work.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/content/component_schema.h"
#include "engine/content/memory_content_files.h"
#include "engine/content/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

// Each field takes a different kind of JSON value. Scene items set all eight; the prefab sets only
// target, so the others keep these defaults.
struct Prop : engine::Component {
    float speed = 0;
    int count = 0;
    bool flag = false;
    std::string label;
    engine::Vector3 offset{};
    engine::Color tint;
    std::vector<float> weights;
    engine::Ref<engine::GameObject> target;
};

// Builds the JSON by hand, inner lists first. SceneText(20, 25) writes 20 groups of 25 items, 520
// objects, plus 20 prefab instances that each bring a root and a child.
std::string SceneText(int groups, int perGroup) {
    std::string objects;
    for (int g = 0; g < groups; ++g) {
        std::string children;
        for (int i = 0; i < perGroup; ++i) {
            // The comma goes before each item but the first, so the array stays valid JSON. Every
            // item's target is the same object, the first item of the first group.
            children += std::string(i ? "," : "") + R"({"name": "Item)" + std::to_string(i) +
                        R"(", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
                "components": [{"type": "BenchProp", "fields": {"speed": 2.5, "count": 3, "flag": true,
                "label": "x", "offset": [1, 2, 3], "tint": "#FF8800", "weights": [1, 2, 3],
                "target": {"ref": "Group0/Item0"}}}]})";
        }
        objects += std::string(g ? "," : "") + R"({"name": "Group)" + std::to_string(g) +
                   R"(", "children": [)" + children + "]}";
        // Always follows the group just added, so its comma needs no test.
        objects += R"(, {"prefab": "prefabs/p.json", "name": "Instance)" + std::to_string(g) + R"("})";
    }
    return R"({"format": "orbdance-scene", "version": 1, "objects": [)" + objects + "]}";
}

void BM_LoadSceneOfSixHundredObjects(benchmark::State& state) {
    // The library may call this function several times while it settles the iteration count; the
    // static keeps registration to one run.
    static const bool registered = [] {
        // These names must match the type and field keys in the JSON texts.
        engine::content::Register<Prop>("BenchProp")
            .Field("speed", &Prop::speed)
            .Field("count", &Prop::count)
            .Field("flag", &Prop::flag)
            .Field("label", &Prop::label)
            .Field("offset", &Prop::offset)
            .Field("tint", &Prop::tint)
            .Field("weights", &Prop::weights)
            .Field("target", &Prop::target);
        return true;
    }();
    (void)registered;
    engine::Log::SetStderrEnabled(false);
    // Declared before the engine because the build list's callback holds it by reference.
    engine::content::MemoryContentFiles files;
    files.Set("scenes/a.json", SceneText(20, 25));
    files.Set("prefabs/p.json", R"({"format": "orbdance-prefab", "version": 1, "root": {"name": "P",
        "components": [{"type": "BenchProp", "fields": {"target": {"ref": "C"}}}], "children": [{"name": "C"}]}})");
    engine::Engine engine;
    engine.SetBuildList(
        {{"a", [&](engine::Scene&) { engine::content::SceneLoader(files).LoadScene("scenes/a.json"); }}});
    // From the second pass on, the previous scene is still loaded when the call begins, so
    // replacing it is timed too.
    for (auto _ : state) engine.LoadSceneNow(0);
    state.counters["objects"] = static_cast<double>(engine.liveObjectCount());
}
BENCHMARK(BM_LoadSceneOfSixHundredObjects)->Unit(benchmark::kMillisecond);

}  // namespace
