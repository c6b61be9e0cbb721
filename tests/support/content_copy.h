#pragma once
// A copy of the shipped content with one file changed, for tests that compare the game run on
// it with the game as shipped.
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/test_paths.h"

namespace testing_support {

// The shipped content copied to `to` (whatever was there before removed) with the JSON file
// `file` (content-relative: a scene or a prefab) changed by `edit`; the copy's path.
inline std::string ContentCopyWith(const std::filesystem::path& to, const std::string& file,
                                   const std::function<void(nlohmann::json&)>& edit) {
    std::filesystem::remove_all(to);
    std::filesystem::copy(std::filesystem::path(SourceDir()) / "content", to,
                          std::filesystem::copy_options::recursive);
    nlohmann::json json = ReadJson((to / file).string());
    edit(json);
    WriteText((to / file).string(), json.dump(1));
    return to.string();
}

// The shipped content copied to `to` with its build list cut to the first scene and the level
// `level` (no extra scenes), so `validate` on it looks at that level alone.
inline void ContentCopyOfOneLevel(const std::filesystem::path& to, const std::string& level) {
    std::filesystem::remove_all(to);
    std::filesystem::copy(std::filesystem::path(SourceDir()) / "content", to,
                          std::filesystem::copy_options::recursive);
    nlohmann::json build = ReadJson((to / "build.json").string());
    nlohmann::json kept = nlohmann::json::array({build["scenes"][0]});
    for (const auto& scene : build["scenes"])
        if (scene["name"] == level) kept.push_back(scene);
    if (kept.size() != 2) throw std::runtime_error("the build list has no " + level);
    build["scenes"] = kept;
    build.erase("extraScenes");
    WriteText((to / "build.json").string(), build.dump(1));
}

// The problem lines of `validate`'s output (each names a scene's or a prefab's file).
inline std::vector<std::string> ValidateProblemLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("scenes/", 0) == 0 || line.rfind("prefabs/", 0) == 0) lines.push_back(line);
    return lines;
}

}  // namespace testing_support
