#pragma once
// The level rotation as the content and the levels guide give it, so that whole-level runs
// cover every level of the build list: the level scenes in play order, each one's count of
// stretches as built, and the time the guide promises a level left alone ends in.
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/test_paths.h"

namespace testing_support {

// The level scenes of the build list ("Level..."), in play order.
inline std::vector<std::string> RotationLevels(const std::filesystem::path& content) {
    std::vector<std::string> levels;
    const auto build = ReadJson((content / "build.json").string());
    for (auto& s : build["scenes"]) {
        const std::string name = s["name"];
        if (name.rfind("Level", 0) == 0) levels.push_back(name);
    }
    return levels;
}

// How many stretches the scene's chain holds as built (`orbdance expand`), or -1 when it
// has no `SubLevelsConstructor` or cannot be expanded.
inline int StretchCount(const std::filesystem::path& content, const std::string& scene) {
    const auto r = RunOrbdance("expand " + scene + " --content " + content.string());
    if (r.exitCode != 0) return -1;
    const auto expanded = nlohmann::json::parse(r.output, nullptr, false);
    if (expanded.is_discarded()) return -1;
    int count = -1;
    auto visit = [&](auto& self, const nlohmann::json& objects) -> void {
        for (auto& o : objects) {
            for (auto& c : o.value("components", nlohmann::json::array()))
                if (c["type"] == "SubLevelsConstructor")
                    count = static_cast<int>(c["fields"]["subLevels"].size());
            self(self, o.value("children", nlohmann::json::array()));
        }
    };
    visit(visit, expanded["objects"]);
    return count;
}

// docs/game/levels.md's timing table ("| Level | Left alone, the chain ends by |"): per
// level scene, the seconds of play by which its chain has ended when nobody touches it.
inline std::map<std::string, double> DocumentedLeftAloneSeconds() {
    std::map<std::string, double> seconds;
    std::ifstream in(std::filesystem::path(SourceDir()) / "docs/game/levels.md");
    bool inTable = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("| Level | Left alone", 0) == 0) {
            inTable = true;
            std::getline(in, line);  // the |---| line
            continue;
        }
        if (!inTable) continue;
        if (line.rfind('|', 0) != 0) break;
        const auto second = line.find('|', 1);
        const auto third = line.find('|', second + 1);
        if (second == std::string::npos || third == std::string::npos) break;
        const std::string level = line.substr(1, second - 1);
        const std::string time = line.substr(second + 1, third - second - 1);
        seconds["Level" + std::to_string(std::stoi(level))] = std::stod(time);
    }
    return seconds;
}

}  // namespace testing_support
