#pragma once
// What the validation's checks of a scene as built share: every scene of the build list built
// in turn (prefabs applied, references resolved, nothing started) in an engine context of its
// own, so the checks leave nothing behind in a running game.
#include <filesystem>
#include <functional>
#include <initializer_list>

#include "engine/content/content_project.h"
#include "engine/content/scene_pointers.h"
#include "engine/core/scene.h"

using BuiltSceneCheck =
    std::function<void(const engine::content::BuildListEntry& scene,
                       const engine::content::ScenePointers& pointers, const engine::Scene& built)>;

// Builds each scene once and hands it to every check in turn, with its build-list entry and
// the JSON pointers of its file. A scene that does not read or build is passed over: the
// content validation reports it.
void CheckBuiltScenes(const std::filesystem::path& contentDir, std::initializer_list<BuiltSceneCheck> checks);
