// `orbdance validate` on copies of level 7 whose slow-motion gate lacks one of the three pieces
// it needs: each shows on the stage and never slows the game, and each is named at the gate.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/content_copy.h"
#include "support/dump_objects.h"
#include "support/run_binary.h"
#include "support/test_paths.h"

namespace {

using namespace testing_support;

// The gate and the JSON pointer of its SlowMotionInZone.
struct Gate {
    // Points into the level passed to FindGate, so it holds only while that document lives and its
    // arrays keep their layout; an erase in "objects" can leave it on another element.
    nlohmann::json* object = nullptr;
    std::string pointer;
};

// Looks at direct children of the top-level objects only and builds the pointer from the three
// indices: the first component of the second child of the third object gives
// "/objects/2/children/1/components/0".
Gate FindGate(nlohmann::json& level) {
    auto& objects = level["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // On a mutable document, operator[] would add a null "children" to an object without one,
        // and the test writes this document back to disk.
        if (!objects[i].contains("children")) continue;
        auto& children = objects[i]["children"];
        for (std::size_t j = 0; j < children.size(); ++j) {
            if (children[j].value("name", "") != "SlowMotionGate") continue;
            auto& components = children[j]["components"];
            for (std::size_t k = 0; k < components.size(); ++k)
                if (components[k]["type"] == "SlowMotionInZone")
                    return {&children[j], "/objects/" + std::to_string(i) + "/children/" + std::to_string(j) +
                                              "/components/" + std::to_string(k)};
        }
    }
    // Throwing rather than returning an empty Gate lets callers dereference object unchecked.
    throw std::runtime_error("level 7 has no slow-motion gate");
}

TEST(SlowMotionGateValidate, AGateMissingAPieceItNeedsIsNamedAtTheGate) {
    const struct {
        const char* name;
        // Edits the parsed level in place and must leave the gate's SlowMotionInZone there, since
        // FindGate runs again afterwards.
        std::function<void(nlohmann::json& level)> breakIt;
        const char* problem;
    } cases[] = {
        {"the dancer's hips not on the player's layer",
         [](nlohmann::json& level) {
             // Only the level's override loses its layer; the included dancer part stays as it is.
             for (auto& o : level["objects"])
                 if (o.value("include", "") == "parts/level_dancer.json")
                     for (auto& override : o["overrides"])
                         if (override["path"] == "FatGuy/Rig/Hips") override.erase("layer");
         },
         "slow-motion gate SlowMotionGate waits for the player's body, but nothing in scene 'Level7' is a "
         "collider "
         "on layer 12, so it never slows the game (give the dancer's hips a collider on that layer)"},
        {"the gate's collider no trigger",
         [](nlohmann::json& level) {
             for (auto& c : (*FindGate(level).object)["components"])
                 if (c["type"] == "BoxCollider") c["fields"]["isTrigger"] = false;
         },
         "slow-motion gate SlowMotionGate has no trigger collider of its own, so nothing can enter it and it "
         "never slows the game"},
        {"no SlowMotion controller",
         [](nlohmann::json& level) {
             auto& objects = level["objects"];
             for (std::size_t i = 0; i < objects.size(); ++i)
                 if (objects[i].value("name", "") == "SlowMotion") objects.erase(i);
         },
         "slow-motion gate SlowMotionGate has no SlowMotion controller in scene 'Level7' to turn its message "
         "into "
         "a time scale, so it never slows the game"},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::filesystem::path content = dir.path() / "content";
        ContentCopyOfOneLevel(content, "Level7");
        // The untouched copy has to pass first, so that the problem found later can come only from
        // breakIt.
        const auto clean = RunOrbdance("validate --content " + content.string());
        ASSERT_EQ(clean.exitCode, 0) << clean.output;

        nlohmann::json level = ReadJson((content / "scenes/level7.json").string());
        c.breakIt(level);
        // Taken after the edit because erasing an earlier object shifts the indices: a gate under
        // /objects/5 is then reported under /objects/4.
        const std::string pointer = FindGate(level).pointer;
        WriteText((content / "scenes/level7.json").string(), level.dump(1));
        const auto r = RunOrbdance("validate --content " + content.string());
        EXPECT_EQ(r.exitCode, 1) << r.output;
        // Comparing the whole list also fails the case when one missing piece sets off a second
        // problem.
        EXPECT_EQ(ValidateProblemLines(r.output),
                  std::vector<std::string>{"scenes/level7.json:" + pointer + ": " + c.problem})
            << r.output;
    }
}

}  // namespace
