/*
 * Fills a scene with a crowd, a debris pile and objects to scale, then runs it up to the point
 * where measuring can begin. StartCrowdScale installs the builder that PrepareCrowdScale returns,
 * loads the scene so that the builder runs, and only then attaches tweens to the objects it made.
 * Both halves share the caller's CrowdScaleScene: the builder adds to its totals and lists, and
 * the object and tween counts are written after the last frame. The variant without physics works
 * by editing the dancer prefab's JSON as it is read.
 */
#include "support/crowd_scale_scene.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/content/content_files.h"
#include "engine/content/content_project.h"
#include "engine/content/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_names.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/loop_type.h"
#include "engine/tween/scale_tweens.h"
#include "engine/tween/tween_manager.h"
#include "game/crowd/random_dance_area_creator.h"
#include "game/game_content_types.h"

namespace orbdance_bench {
namespace {

constexpr int kCrowdScaleDebrisPieces = 128;
constexpr int kCrowdScaleExtraTweens = 500;
constexpr int kCrowdScaleDancersPerArea = 10;
// Each area is 8 m square, its centre 10 m from its neighbours'.
constexpr float kCrowdScaleAreaSize = 8.f;
constexpr float kCrowdScaleAreaPitch = 10.f;
constexpr const char* kCrowdScaleDancerPrefab = "prefabs/crowd_dancer.json";

// The dancer prefab without its physics: the bodies, the colliders and what needs them.
class CrowdScaleMotionOnlyFiles final : public engine::content::ContentFiles {
public:
    using ContentFiles::ContentFiles;

protected:
    // Text passes through unchanged unless the file's name is that of the dancer prefab; the
    // directory is not compared. A failed load returns before any parsing, with the base class's
    // result.
    std::optional<std::string> Load(const std::filesystem::path& full, std::string& problem) const override {
        auto text = ContentFiles::Load(full, problem);
        if (!text || full.filename() != std::filesystem::path(kCrowdScaleDancerPrefab).filename())
            return text;
        nlohmann::json doc = nlohmann::json::parse(*text);
        Strip(doc["root"]);
        return doc.dump();
    }

private:
    // Recurses through the children, so components on the limbs go as well as the root's. A node
    // without a "components" or "children" entry is simply passed over.
    static void Strip(nlohmann::json& node) {
        static constexpr const char* physics[] = {
            "Rigidbody", "SphereCollider",         "BoxCollider",      "CapsuleCollider",
            "AssShaker", "AssCollisionObservable", "OnContactEnterer", "OnContactImpulser"};
        if (auto it = node.find("components"); it != node.end()) {
            auto& components = *it;
            components.erase(std::remove_if(components.begin(), components.end(),
                                            [](const nlohmann::json& c) {
                                                const std::string type = c.value("type", "");
                                                return std::find(std::begin(physics), std::end(physics),
                                                                 type) != std::end(physics);
                                            }),
                             components.end());
        }
        if (auto it = node.find("children"); it != node.end())
            for (auto& child : *it) Strip(child);
    }
};

void BuildCrowdScaleScene(const engine::content::ContentFiles& files, int dancers, CrowdScaleMake make,
                          CrowdScaleScene& scene) {
    engine::content::SceneLoader loader(files);
    // Adds to the totals instead of setting them, so they describe this scene alone only if the
    // caller passes a fresh CrowdScaleScene.
    const auto countBodies = [&](engine::GameObject& root) {
        scene.colliders += root.GetComponentsInChildren<engine::Collider>(true).size();
        scene.bodies += root.GetComponentsInChildren<engine::Rigidbody>(true).size();
        scene.physicsRoots.emplace_back(&root);
    };
    // Rounds up, so a part-filled group still gets an area: 95 dancers give (95 + 9) / 10 = 10
    // areas, ceil(sqrt(10)) = 4 columns and a side of 40 m.
    const int areas = (dancers + kCrowdScaleDancersPerArea - 1) / kCrowdScaleDancersPerArea;
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(areas))));
    const float side = kCrowdScaleAreaPitch * static_cast<float>(columns);
    const bool whole = make != CrowdScaleMake::MotionOnly;

    // The floor lies under the debris pile only: the levels' crowds stand on no collider, and a
    // floor under the whole crowd would add two foot-on-floor pairs per dancer that no level has.
    if (whole) {
        auto floor = engine::GameObject::Create("Floor");
        floor->transform().SetPosition({side + 6, -0.5f, 1.8f});
        floor->transform().SetLocalScale({10, 1, 10});
        floor->AddComponent<engine::BoxCollider>();
        countBodies(*floor);
    }

    engine::Ref<RandomDanceAreaCreator> creator;
    for (int i = 0; i < dancers; ++i) {
        // The first dancer of each ten makes the area that it and the next nine join. As i = 0
        // passes this test, `creator` is set before its first use.
        if (i % kCrowdScaleDancersPerArea == 0) {
            const int n = i / kCrowdScaleDancersPerArea;
            auto area = engine::GameObject::Create("DanceArea");
            // Adding half a cell centres the area in its cell: with 4 columns, n = 5 falls in
            // column 1, row 1, at (15, 0, 15).
            area->transform().SetPosition({kCrowdScaleAreaPitch * (static_cast<float>(n % columns) + 0.5f), 0,
                                           kCrowdScaleAreaPitch * (static_cast<float>(n / columns) + 0.5f)});
            area->transform().SetLocalScale({kCrowdScaleAreaSize, 0.1f, kCrowdScaleAreaSize});
            creator = area->AddComponent<RandomDanceAreaCreator>();
            creator->cubeToAlign = area->AddComponent<engine::MeshRenderer>();
            creator->moveDuration = 8;
        }
        // Roots, as the spawners make them: a limb of a crowd dancer takes every body under its
        // root for its own, so a shared parent would make each limb own the whole crowd.
        engine::GameObject& dancer = loader.LoadPrefab(kCrowdScaleDancerPrefab);
        creator->dancersList.emplace_back(&dancer.transform());
        countBodies(dancer);
    }

    // A loose pile beside the areas, falling from up to 8 m: what a demolished tower throws.
    for (int i = 0; whole && i < kCrowdScaleDebrisPieces; ++i) {
        engine::GameObject& piece = loader.LoadPrefab("prefabs/debris_piece.json");
        // Layers of 4 by 4 pieces, 1.2 m apart and eight layers high: the last, i = 127, starts at
        // x = side + 6.6, y = 9, z = 3.6, still above the floor's footprint.
        piece.transform().SetPosition({side + 3 + static_cast<float>(i % 4) * 1.2f,
                                       2 + static_cast<float>(i / 16), static_cast<float>(i / 4 % 4) * 1.2f});
        countBodies(piece);
    }
    for (int i = 0; i < kCrowdScaleExtraTweens; ++i)
        scene.bulbs.push_back(engine::GameObject::Create("Bulb"));
}

}  // namespace

std::function<void(engine::Scene&)> PrepareCrowdScale(engine::Engine& engine, int dancers,
                                                      CrowdScaleScene& scene, CrowdScaleMake make) {
    engine::Log::SetStderrMinimumLevel(engine::LogLevel::Error);
    RegisterGameContentTypes();
    const auto project = engine::content::LoadContentProject(engine::content::DefaultContentDirectory());
    engine::LayerNames::Assign(project.settings.layerNames);
    // A fixed seed, set before the builder runs, lets the random draws repeat from run to run.
    engine::Random::InitState(7);
    engine.SetPreferences(std::make_unique<engine::Preferences>(std::filesystem::temp_directory_path() /
                                                                "orbdance_bench_prefs.json"));
    engine::Time::SetFixedDeltaTime(project.settings.physicsStep);
    std::shared_ptr<const engine::content::ContentFiles> files = project.files;
    if (make == CrowdScaleMake::MotionOnly)
        files = std::make_shared<CrowdScaleMotionOnlyFiles>(files->root());
    // The builder runs later, at scene load. Its shared pointer keeps `files` alive until then,
    // but `scene` is held by reference, so the caller's object must outlive the returned function.
    return [files, dancers, make, &scene](engine::Scene&) {
        BuildCrowdScaleScene(*files, dancers, make, scene);
    };
}

std::string StartCrowdScale(engine::Engine& engine, int dancers, CrowdScaleScene& scene,
                            CrowdScaleMake make) {
    engine.SetBuildList({{"CrowdScale", PrepareCrowdScale(engine, dancers, scene, make)}});
    engine.LoadSceneNow(0);
    // Set before the frames below are stepped, so the pairs are ignored throughout the warm-up
    // too.
    if (make == CrowdScaleMake::WholeIgnoringLayer9Pairs) engine::Physics::IgnoreLayerCollision(9, 9);
    float period = 0.5f;
    for (auto& bulb : scene.bulbs) {
        if (!bulb) return "an extra tween object is gone";
        // The period grows by 1 ms per object, from 0.501 s for the first to about 1 s for the
        // 500th, so the tweens do not all turn on the same frame.
        engine::TweenLocalScale(bulb->transform(), 1.3f, period += 0.001f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    // Four seconds in: the dancers are well away from their areas' centres (their paths take
    // 8 s each way, all in step) and the debris has landed.
    engine.StepFrames(240, 1.0 / 60.0);
    // Read after the warm-up, so the counts reflect whatever the components made or destroyed
    // while running.
    scene.objects = engine.liveObjectCount();
    scene.tweens = engine::TweenManager::Current().activeCount();
    return {};
}

}  // namespace orbdance_bench
