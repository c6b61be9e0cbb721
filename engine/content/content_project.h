#pragma once
// content/build.json (the scenes in build order, index 0 the boot scene, then the extra
// scenes outside the play order) and
// content/project.json (project settings).
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/content/content_files.h"
#include "engine/core/math.h"
#include "engine/core/scene_manager.h"

namespace engine::content {

// Seconds; project.json's physicsStep outside this range is refused as a typo.
inline constexpr float kMinimumPhysicsStep = 0.001f;
inline constexpr float kMaximumPhysicsStep = 0.1f;

struct ProjectSettings {
    std::array<std::string, 32> layerNames{};  // "" for unnamed layers
    float physicsStep = 0.02f;                 // within [kMinimumPhysicsStep, kMaximumPhysicsStep]
    float defaultBlendTime = 2.f;
    Vector2 referenceResolution{1080, 1920};
};

struct BuildListEntry {
    std::string name;
    std::string file;
    // From "extraScenes": after the play order, never counted as a level.
    bool extra = false;
};

struct ContentProject {
    std::shared_ptr<ContentFiles> files;
    // The play order, then the extra scenes.
    std::vector<BuildListEntry> scenes;
    ProjectSettings settings;
};

// Reads both files; problems are appended (the result is usable only when none were added).
ContentProject ReadContentProject(const std::filesystem::path& contentDir,
                                  std::vector<ContentProblem>& problems);
// The same from files served another way (from memory, for tools and fuzzing).
ContentProject ReadContentProject(std::shared_ptr<ContentFiles> files, std::vector<ContentProblem>& problems);
// Throws ContentError when either file has problems.
ContentProject LoadContentProject(const std::filesystem::path& contentDir);

// Build-list entries whose builders load the scene files.
std::vector<SceneEntry> MakeBuildList(const ContentProject& project);
// The build index of a scene given by name or by number; nullopt if there is none.
std::optional<int> FindScene(const ContentProject& project, const std::string& nameOrIndex);

}  // namespace engine::content
