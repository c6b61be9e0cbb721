#pragma once
// Checks a whole content directory: the build list, project settings, every scene in the
// build list, every prefab file under prefabs/ (and any a scene or prefab uses) and every
// data asset file under assets/.
#include <filesystem>
#include <vector>

#include "engine/content/content_error.h"

namespace engine::content {

std::vector<ContentProblem> ValidateContent(const std::filesystem::path& contentDir);

}  // namespace engine::content
