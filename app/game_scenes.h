#pragma once
// The game's build list. Index 0 is the boot scene.
#include <vector>

#include "engine/core/scene_manager.h"

namespace app {

std::vector<engine::SceneEntry> GameBuildList();

}  // namespace app
