#pragma once
#include <filesystem>
#include <vector>

#include "engine/content/content_error.h"

namespace app {

// Prints one line per problem ("file:json-path: message") and returns 1 if there are any.
int RunValidate(const std::filesystem::path& contentDir);
// The problems `orbdance validate` prints, in its order; the game checks them at start.
std::vector<engine::content::ContentProblem> CheckContent(const std::filesystem::path& contentDir);

}  // namespace app
