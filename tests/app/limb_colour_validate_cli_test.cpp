// `orbdance validate` on copies of the content, each breaking one rule of what a sublevel
// shows: the broken rule is named by scene, sublevel and limb, at the JSON path to fix.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/content_copy.h"
#include "support/content_edit.h"
#include "support/dump_objects.h"
#include "support/run_binary.h"
#include "support/test_paths.h"

namespace {

using namespace testing_support;

// Level 1 alone in the build list, as files to edit.
struct ContentCopy {
    // Root of the copied content; prefab edits are written here at once.
    std::filesystem::path dir;
    // The scene as edited in memory. Changes reach the validator only after the test writes it
    // back to the copy.
    nlohmann::json level;

    // Returns a reference into the level, so edits through it change the scene itself. A missing
    // name throws, which ends the test with the name instead of editing nothing. Adding to or
    // erasing from the array that holds the object can invalidate the reference.
    nlohmann::json& Object(const std::string& name) {
        nlohmann::json* o = FindObject(level["objects"], name);
        if (!o) throw std::runtime_error("level 1 has no " + name);
        return *o;
    }
    // Searches only below the given sublevel, since names such as TargetArea1 are looked up under
    // more than one of them.
    nlohmann::json& Child(const std::string& sublevel, const std::string& name) {
        nlohmann::json* o = FindObject(Object(sublevel)["children"], name);
        if (!o) throw std::runtime_error(sublevel + " has no " + name);
        return *o;
    }
    static nlohmann::json& Fields(nlohmann::json& object, const std::string& type) {
        return ComponentFields(object, type);
    }
    // Unlike the level, the prefab is read, changed and saved in one step.
    void EditPrefab(const std::string& file, const std::function<void(nlohmann::json&)>& edit) {
        nlohmann::json prefab = ReadJson((dir / file).string());
        edit(prefab);
        WriteText((dir / file).string(), prefab.dump(1));
    }
};

// The prefab's marker colour, in its Image.
void Recolour(nlohmann::json& prefab, const std::string& colour) {
    // Touches only components on the prefab's root; images on its children keep their colour.
    for (auto& c : prefab["root"]["components"])
        if (c["type"] == "Image") c["fields"]["color"] = colour;
}

// Where the file sets an object's component: its place in "components", or the override of a
// prefab instance's root component; the object itself when the file sets none.
std::string ComponentPointer(const nlohmann::json& object, const std::string& type) {
    // The object's own component list wins over an override. A match at index 2 gives
    // "/components/2".
    if (object.contains("components"))
        for (std::size_t i = 0; i < object["components"].size(); ++i)
            if (object["components"][i]["type"] == type) return "/components/" + std::to_string(i);
    // An absent path counts as the root, the same as an empty one; overrides aimed at deeper
    // objects are passed over.
    if (object.contains("overrides"))
        for (std::size_t i = 0; i < object["overrides"].size(); ++i)
            if (object["overrides"][i].value("path", "") == "" &&
                object["overrides"][i].value("component", "") == type)
                return "/overrides/" + std::to_string(i);
    return "";
}

// Pointers the problem lines give: a sublevel's SubLevelView, or its child's TargetArea.
std::string Pointer(const nlohmann::json& level, const std::string& sublevel, const std::string& child = "") {
    // Built from array positions, so it has to be computed on the level after the edit: adding or
    // erasing an object shifts the indices. A sublevel at index 7 whose view is its component 1
    // gives "/objects/7/components/1".
    const auto& objects = level["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].value("name", "") != sublevel) continue;
        std::string p = "/objects/" + std::to_string(i);
        if (child.empty()) return p + ComponentPointer(objects[i], "SubLevelView");
        const auto& children = objects[i]["children"];
        for (std::size_t j = 0; j < children.size(); ++j)
            if (children[j].value("name", "") == child)
                return p + "/children/" + std::to_string(j) + ComponentPointer(children[j], "TargetArea");
    }
    // Matches no real pointer, so a misspelt name shows up as a failed comparison.
    return "?";
}

// One case: an edit that breaks the content, and a function for the expected output. The output is
// a function because its pointers depend on the level as it stands after the edit.
struct BrokenRule {
    const char* name;
    std::function<void(ContentCopy&)> breakIt;
    // Every line validate must print, given the broken level 1.
    std::function<std::vector<std::string>(const nlohmann::json& level)> lines;
};

const std::string kLevel = "scenes/level1.json:";

TEST(LimbColourValidate, EachBrokenRuleIsOneLineNamingSceneSublevelAndLimb) {
    const std::vector<BrokenRule> cases = {
        {"a needed limb whose only target is gone",
         [](ContentCopy& c) {
             // The target is removed in two places, the view's list and the children; dropping
             // only the child would leave the list pointing at an object that is gone.
             auto& list = ContentCopy::Fields(c.Object("SubLevel3"), "SubLevelView")["targetAreas"];
             for (std::size_t i = 0; i < list.size(); ++i)
                 if (list[i]["ref"] == "SubLevel3/TargetArea2") list.erase(i);
             auto& children = c.Object("SubLevel3")["children"];
             for (std::size_t i = 0; i < children.size(); ++i)
                 if (children[i].value("name", "") == "TargetArea2") children.erase(i);
         },
         [](const nlohmann::json& level) {
             return std::vector<std::string>{
                 kLevel + Pointer(level, "SubLevel3") +
                 "/fields/neededSpriteOrbsList/0: Level1, SubLevel3, left hand: needed, but no target area "
                 "shows a marker of its colour (#FF1493) and symbol"};
         }},
        {"a target for a limb the sublevel does not need",
         [](ContentCopy& c) {
             // A deep copy, so the new target has all the fields of TargetArea1 and the original
             // stays unchanged.
             nlohmann::json extra = c.Child("SubLevel1", "TargetArea1");
             extra["name"] = "TargetArea9";
             auto& fields = ContentCopy::Fields(extra, "TargetArea");
             // Marker and turn-back colour change together. With only one of them changed, the
             // mismatch between the two would be a second broken rule.
             fields["spriteOrbTemplate"]["prefab"] = "prefabs/limb_marker_leftfoot.json";
             fields["_initialSpriteOrbColor"] = "#D55E00";
             // The new target must be both a child and an entry in the view's list, the reverse of
             // the removal in the case above.
             c.Object("SubLevel1")["children"].push_back(extra);
             ContentCopy::Fields(c.Object("SubLevel1"), "SubLevelView")["targetAreas"].push_back(
                 {{"ref", "SubLevel1/TargetArea9"}, {"component", "TargetArea"}});
         },
         [](const nlohmann::json& level) {
             return std::vector<std::string>{
                 kLevel + Pointer(level, "SubLevel1", "TargetArea9") +
                 "/fields/spriteOrbTemplate: Level1, SubLevel1, left foot: target "
                 "area TargetArea9 is for a limb this sublevel does not need"};
         }},
        {"a target showing another limb's symbol",
         [](ContentCopy& c) {
             auto& fields = ContentCopy::Fields(c.Child("SubLevel1", "TargetArea1"), "TargetArea");
             fields["spriteOrbTemplate"]["prefab"] = "prefabs/limb_marker_rightfoot.json";
             fields["_initialSpriteOrbColor"] = "#8E44FF";
         },
         [](const nlohmann::json& level) {
             // One edit breaks two rules: the right foot gets a target it doesn't need, and the
             // right hand loses its own. The target area's line comes first, and the comparison
             // depends on that order.
             return std::vector<std::string>{
                 kLevel + Pointer(level, "SubLevel1", "TargetArea1") +
                     "/fields/spriteOrbTemplate: Level1, SubLevel1, right foot: target area TargetArea1 is "
                     "for "
                     "a limb this sublevel does not need",
                 kLevel + Pointer(level, "SubLevel1") +
                     "/fields/neededSpriteOrbsList/0: Level1, SubLevel1, right hand: needed, but no target "
                     "area shows a marker of its colour (#4FC3FF) and symbol"};
         }},
        {"a target of the limb's symbol in another colour",
         [](ContentCopy& c) {
             // The recoloured marker is a new file, because changing the right hand's own prefab
             // would also change the marker the target is compared with.
             std::filesystem::copy_file(c.dir / "prefabs/limb_marker_righthand.json",
                                        c.dir / "prefabs/limb_marker_teal.json");
             c.EditPrefab("prefabs/limb_marker_teal.json",
                          [](nlohmann::json& p) { Recolour(p, "#00FFFF80"); });
             auto& fields = ContentCopy::Fields(c.Child("SubLevel1", "TargetArea1"), "TargetArea");
             fields["spriteOrbTemplate"]["prefab"] = "prefabs/limb_marker_teal.json";
             fields["_initialSpriteOrbColor"] = "#00FFFF";
         },
         [](const nlohmann::json& level) {
             // The last two digits of #00FFFF80 are alpha and don't appear in the message. The
             // right hand is not also listed as having no target, so this line stands alone.
             return std::vector<std::string>{
                 kLevel + Pointer(level, "SubLevel1", "TargetArea1") +
                 "/fields/spriteOrbTemplate: Level1, SubLevel1, right hand: target "
                 "area TargetArea1 is #00FFFF, but the limb's marker "
                 "RightHandOrbSprite is #4FC3FF"};
         }},
        {"a target that turns back to another colour after a limb leaves it",
         [](ContentCopy& c) {
             // The marker prefab stays the right hand's, so only the colour the target returns to
             // is wrong.
             ContentCopy::Fields(c.Child("SubLevel1", "TargetArea1"),
                                 "TargetArea")["_initialSpriteOrbColor"] = "#FF0000";
         },
         [](const nlohmann::json& level) {
             return std::vector<std::string>{
                 kLevel + Pointer(level, "SubLevel1", "TargetArea1") +
                 "/fields/_initialSpriteOrbColor: Level1, SubLevel1, right hand: "
                 "target area TargetArea1 turns back to #FF0000 after a limb leaves "
                 "it, but its marker is #4FC3FF"};
         }},
        {"two limbs of a sublevel in one colour",
         [](ContentCopy& c) {
             c.EditPrefab("prefabs/limb_marker_hips.json",
                          [](nlohmann::json& p) { Recolour(p, "#FF149380"); });
             // Keeps the hips target's turn-back colour equal to its recoloured marker, leaving
             // the shared colour as the only broken rule.
             ContentCopy::Fields(c.Child("SubLevel3", "TargetArea3"),
                                 "TargetArea")["_initialSpriteOrbColor"] = "#FF1493";
         },
         [](const nlohmann::json& level) {
             // The pointer stops at the sublevel's view, with no field after it, because the clash
             // is between two limbs and not in one target.
             return std::vector<std::string>{kLevel + Pointer(level, "SubLevel3") +
                                             ": Level1, SubLevel3, hips: has the colour #FF1493 of the left "
                                             "hand; two limbs of a sublevel never share one"};
         }},
        {"the look-at goal in a limb's colour",
         [](ContentCopy& c) {
             // The gaze takes the right hand's colour through its prefab, and the goal's turn-back
             // colour follows so that the two still agree.
             c.EditPrefab("prefabs/limb_marker_gaze.json", [](nlohmann::json& p) { Recolour(p, "#4FC3FF"); });
             ContentCopy::Fields(c.Child("SubLevel3", "LookAtStar"), "TargetArea")["_initialSpriteOrbColor"] =
                 "#4FC3FF";
         },
         [](const nlohmann::json& level) {
             return std::vector<std::string>{kLevel + Pointer(level, "SubLevel3") +
                                             ": Level1, SubLevel3, gaze: has the colour #4FC3FF of the right "
                                             "hand; two limbs of a sublevel never share one"};
         }},
        {"a limb's marker on the look-at goal",
         [](ContentCopy& c) {
             // Marker and colour both become the left hand's, so they agree with each other; what
             // is wrong is a limb's marker on a look-at area, and the line points at isLookatable.
             auto& fields = ContentCopy::Fields(c.Child("SubLevel3", "LookAtStar"), "TargetArea");
             fields["spriteOrbTemplate"]["prefab"] = "prefabs/limb_marker_lefthand.json";
             fields["_initialSpriteOrbColor"] = "#FF1493";
         },
         [](const nlohmann::json& level) {
             return std::vector<std::string>{
                 kLevel + Pointer(level, "SubLevel3", "LookAtStar") +
                 "/fields/isLookatable: Level1, SubLevel3, left hand: target area "
                 "LookAtStar is a look-at area but shows a limb's marker; the gaze's "
                 "marks it"};
         }},
    };

    const std::filesystem::path shipped = std::string(SourceDir()) + "/content";
    // Read once and copied into each case, so an edit made by one case can't reach the next.
    const nlohmann::json level = ReadJson((shipped / "scenes/level1.json").string());
    for (const auto& rule : cases) {
        SCOPED_TRACE(rule.name);
        TempDir dir;
        ContentCopy copy{dir.path() / "content", level};
        // Has to run before the edit, since some cases copy or rewrite prefab files inside this
        // directory.
        ContentCopyOfOneLevel(copy.dir, "Level1");
        // Untouched, level 1 alone is clean.
        const auto clean = RunOrbdance("validate --content " + copy.dir.string());
        // A baseline: with exit code 0 here, the problems found after the edit come from the edit.
        // A failure stops the remaining cases as well.
        ASSERT_EQ(clean.exitCode, 0) << clean.output;

        rule.breakIt(copy);
        // Written after the edit and before the second run; without it the validator would see the
        // changed prefabs but the old scene.
        WriteText((copy.dir / "scenes/level1.json").string(), copy.level.dump(1));
        const auto r = RunOrbdance("validate --content " + copy.dir.string());
        EXPECT_EQ(r.exitCode, 1) << r.output;
        // Compares the complete list, so an extra, missing or reordered line fails the case. The
        // expected lines are built from the edited level, which is what makes the indices of added
        // or removed targets agree.
        EXPECT_EQ(ValidateProblemLines(r.output), rule.lines(copy.level)) << r.output;
    }
}

}  // namespace
