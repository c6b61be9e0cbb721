/*
 * Copies a content project's settings into an engine that has yet to load its scene, some through
 * the engine itself and the rest through static calls that take no engine.
 */
#include "support/level_engine.h"

#include <filesystem>
#include <memory>

#include "engine/camera/camera_system.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/layer_names.h"

namespace orbdance_bench {

void PrepareLevelEngine(engine::Engine& engine, const engine::content::ContentProject& project,
                        const std::string& preferencesFile) {
    engine::LayerNames::Assign(project.settings.layerNames);
    engine::Random::InitState(7);
    engine.SetPreferences(
        std::make_unique<engine::Preferences>(std::filesystem::temp_directory_path() / preferencesFile));
    engine.screenWidth = 540;
    engine.screenHeight = 960;
    engine::Time::SetFixedDeltaTime(project.settings.physicsStep);
    engine.GetSystem<engine::CameraSystem>().defaultBlendTime = project.settings.defaultBlendTime;
    // Needed before the caller's LoadSceneNow, whose argument StartWindowSession looks up in this
    // same project.
    engine.SetBuildList(engine::content::MakeBuildList(project));
}

}  // namespace orbdance_bench
