/*
 * Builds one scene in memory and prints it back as scene JSON. Problems gather in one list across
 * three stages (reading the project, assigning layer names, building the scene), and the run stops
 * after the first stage that leaves any. Exit code 1 means problems were printed, 2 that the scene
 * was not found.
 */
#include "app/expand_command.h"

#include <cstdio>

#include "engine/content/content_project.h"
#include "engine/content/scene_loader.h"
#include "engine/content/scene_writer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/layer_names.h"
#include "game/game_content_types.h"

namespace app {

int RunExpand(const std::filesystem::path& contentDir, const std::string& scene) {
    engine::Log::SetStderrEnabled(false);  // the problems are the output
    RegisterGameContentTypes();
    std::vector<engine::content::ContentProblem> problems;
    const auto project = engine::content::ReadContentProject(contentDir, problems);
    auto fail = [&problems]() {
        for (const auto& p : problems) std::printf("%s\n", p.ToString().c_str());
        return 1;
    };
    if (!problems.empty()) return fail();
    const auto index = engine::content::FindScene(project, scene);
    // Tests for absence, not for zero: index 0 is a valid scene.
    if (!index) {
        std::fprintf(stderr, "orbdance: no scene '%s' in the build list\n", scene.c_str());
        return 2;
    }
    try {
        engine::LayerNames::Assign(project.settings.layerNames);
    } catch (const std::exception& e) {
        problems.push_back({"project.json", "/layers", e.what()});
        return fail();
    }
    engine::Engine context;
    engine::content::SceneLoader loader(*project.files);
    std::string text;
    // The callback only stores the text. Printing waits until both problem lists prove empty, so
    // stdout carries either a scene or problem lines, not a mix.
    auto out = loader.CheckScene(
        project.scenes[static_cast<std::size_t>(*index)].file,
        [&text](const engine::Scene& built) { text = engine::content::WriteSceneFile(built).dump(1); });
    for (auto& p : out.errors) problems.push_back(std::move(p));
    for (auto& p : out.unresolved) problems.push_back(std::move(p));
    if (!problems.empty()) return fail();
    std::printf("%s\n", text.c_str());
    return 0;
}

}  // namespace app
