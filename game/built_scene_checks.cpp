/*
 * Reads the content project, then takes its build list in order: each scene file is parsed to
 * JSON, built through one shared loader, and passed with its pointers to the caller's checks.
 * Problems met on the way go into a list that is dropped on return.
 */
#include "game/built_scene_checks.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/content/content_files.h"
#include "engine/content/read_context.h"
#include "engine/content/scene_loader.h"
#include "engine/core/engine.h"

void CheckBuiltScenes(const std::filesystem::path& contentDir,
                      std::initializer_list<BuiltSceneCheck> checks) {
    std::vector<engine::content::ContentProblem> ignored;  // the content validation reports these
    const auto project = engine::content::ReadContentProject(contentDir, ignored);
    if (!project.files) return;
    engine::Engine engine;
    engine::content::SceneLoader loader(*project.files);
    for (const auto& scene : project.scenes) {
        std::vector<engine::content::PendingReference> references;
        engine::content::ReadContext ctx(scene.file, ignored, references);
        const auto json = project.files->Read(scene.file, ctx);
        // The callback below dereferences this JSON, so a scene without a JSON object has to be
        // skipped before it is built.
        if (!json || !json->is_object()) continue;
        loader.CheckScene(scene.file, [&](const engine::Scene& built) {
            const engine::content::ScenePointers pointers(*json, built);
            for (const BuiltSceneCheck& check : checks) check(scene, pointers, built);
        });
    }
}
