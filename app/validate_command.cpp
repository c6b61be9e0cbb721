#include "app/validate_command.h"

#include <cstdio>

#include "engine/content/content_project.h"
#include "engine/content/content_validator.h"
#include "engine/core/log.h"
#include "engine/physics/layer_names.h"
#include "game/built_scene_checks.h"
#include "game/dance/limb_colour_validation.h"
#include "game/dance/slow_motion_gate_validation.h"
#include "game/game_content_types.h"
#include "game/rhythm/music_validation.h"

namespace app {

std::vector<engine::content::ContentProblem> CheckContent(const std::filesystem::path& contentDir) {
    RegisterGameContentTypes();
    // Layer names come from the project settings; masks in scenes name them.
    std::vector<engine::content::ContentProblem> ignored;  // reported again by the validation
    const auto project = engine::content::ReadContentProject(contentDir, ignored);
    std::vector<engine::content::ContentProblem> problems;
    try {
        engine::LayerNames::Assign(project.settings.layerNames);
    } catch (const std::exception& e) {
        problems.push_back({"project.json", "/layers", e.what()});
    }
    for (auto& p : engine::content::ValidateContent(contentDir)) problems.push_back(std::move(p));
    // One build of every scene for the checks of scenes as built; their problems listed by check.
    std::vector<engine::content::ContentProblem> music;
    std::vector<engine::content::ContentProblem> colours;
    std::vector<engine::content::ContentProblem> gates;
    CheckBuiltScenes(contentDir, {LevelMusicCheck(contentDir, music), LimbColourCheck(colours),
                                  SlowMotionGateCheck(gates)});
    for (auto& p : music) problems.push_back(std::move(p));
    for (auto& p : colours) problems.push_back(std::move(p));
    for (auto& p : gates) problems.push_back(std::move(p));
    return problems;
}

int RunValidate(const std::filesystem::path& contentDir) {
    engine::Log::SetStderrEnabled(false);  // problems are the output, not log lines
    const auto problems = CheckContent(contentDir);
    for (const auto& p : problems) std::printf("%s\n", p.ToString().c_str());
    if (problems.empty()) std::printf("content in %s is clean\n", contentDir.string().c_str());
    // ValidateWithValidateCommand depends on these codes: 0 makes it drop the output, 1 makes it
    // read each line as a problem.
    return problems.empty() ? 0 : 1;
}

}  // namespace app
