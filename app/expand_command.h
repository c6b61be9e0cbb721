#pragma once
#include <filesystem>
#include <string>

namespace app {

// `orbdance expand SCENE`: prints the scene (a build-list name or index) as it is built, every
// prefab, part and parameter applied and every field written out, in the scene format; the
// content's problems instead (and 1) when it does not build.
int RunExpand(const std::filesystem::path& contentDir, const std::string& scene);

}  // namespace app
