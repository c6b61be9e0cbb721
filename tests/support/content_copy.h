#pragma once
// A copy of the shipped content with one file changed, for tests that compare the game run on
// it with the game as shipped.
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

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

}  // namespace testing_support
