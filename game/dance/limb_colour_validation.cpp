/*
 * Compares the colours and limbs of a sublevel's needed markers with those of its target areas,
 * and appends a problem for each mismatch. LimbColourCheck returns a function that runs one
 * SublevelCheck per SubLevelView in a built scene. Run first records the needed limbs, then walks
 * the areas and ticks off the limbs they serve, and last reports unserved limbs and shared
 * colours. Colours are compared as 8-bit RGB, so alpha and differences lost in rounding do not
 * count.
 */
#include "game/dance/limb_colour_validation.h"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/content/content_project.h"
#include "engine/content/scene_pointers.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "game/built_scene_checks.h"
#include "game/dance/limb_mark.h"
#include "game/dance/sub_level_view.h"
#include "game/dance/target_area.h"
#include "game/dance/ui_to_object_follower.h"

namespace {

using engine::content::ContentProblem;

// A colour as content writes it, without alpha: see-through bodies differ only there.
using Rgb = std::array<int, 3>;

// Clamps before scaling, so a channel of 1.2 gives 255 and never a three-digit hex value. Halves
// round up: 0.5 becomes 127.5 and then 128.
Rgb RgbOf(const engine::Color& c) {
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

// Two upper-case digits per channel: {255, 128, 0} gives #FF8000.
std::string Hex(const Rgb& c) {
    return fmt::format("#{:02X}{:02X}{:02X}", c[0], c[1], c[2]);
}

// An empty result means there is no Image, which keeps that case apart from a marker that is
// really black.
std::optional<Rgb> ImageRgb(const engine::GameObject& marker) {
    auto image = marker.GetComponent<engine::Image>();
    if (!image) return std::nullopt;
    return RgbOf(image->color());
}

// Holds references only, so it is made and run within one expression while the scene's objects are
// alive. The braces in LimbColourCheck fill the members in declaration order; the first two have
// the same type, so swapping them would still compile but would mix up file and name in the
// reports.
struct SublevelCheck {
    const std::string& sceneFile;
    const std::string& sceneName;
    const engine::content::ScenePointers& pointers;
    const engine::GameObject& sublevel;
    const SubLevelView& view;
    std::vector<ContentProblem>& problems;

    void Report(const std::string& pointer, Limb limb, const std::string& message) {
        problems.push_back(
            {sceneFile, pointer,
             fmt::format("{}, {}, {}: {}", sceneName, sublevel.name, LimbName(limb), message)});
    }
    // For problems found before a limb could be read from a LimbMark, so the message names just
    // the scene and the sublevel.
    void Report(const std::string& pointer, const std::string& message) {
        problems.push_back(
            {sceneFile, pointer, fmt::format("{}, {}: {}", sceneName, sublevel.name, message)});
    }

    // Points at one entry of a list field: index 2 of neededSpriteOrbsList ends in
    // "/fields/neededSpriteOrbsList/2". The index is the position in the authored list, so skipped
    // entries must still be counted.
    std::string ViewField(const std::string& field, std::size_t index) const {
        return pointers.OfComponent(sublevel, "SubLevelView") + "/fields/" + field + "/" +
               std::to_string(index);
    }

    // What is remembered of a needed limb until the end of Run: name and colour for the messages,
    // the pointer for a report made after the list loop is over, and whether some target area
    // serves it.
    struct Marker {
        std::string name;
        Rgb colour;
        bool hasTarget = false;
        std::string pointer;
    };

    // The order of the passes matters: the area pass looks limbs up in needed and sets hasTarget
    // there, and the closing passes read both. A bad entry is reported or skipped and the loop
    // goes on, so one run can gather several problems.
    void Run() {
        // The needed limbs, from their markers; the first marker of a limb counts.
        std::map<Limb, Marker> needed;
        for (std::size_t i = 0; i < view.neededSpriteOrbsList.size(); ++i) {
            const auto& ref = view.neededSpriteOrbsList[i];
            if (!ref) continue;  // an unset reference: the content check reports it
            const engine::GameObject& marker = ref->gameObject();
            auto mark = marker.GetComponent<LimbMark>();
            const auto colour = ImageRgb(marker);
            if (!mark || !colour) {
                Report(ViewField("neededSpriteOrbsList", i),
                       "needed marker " + marker.name +
                           " has no LimbMark and Image, so no limb's colour is known");
                continue;
            }
            // The gaze is kept out of needed; otherwise it would later be reported as lacking a
            // target and would enter the colour comparison twice.
            if (mark->limb == Limb::Gaze) {
                Report(ViewField("neededSpriteOrbsList", i), mark->limb,
                       "needed marker " + marker.name + " is the gaze's, which no marker drives");
                continue;
            }
            needed.try_emplace(mark->limb,
                               Marker{marker.name, *colour, false, ViewField("neededSpriteOrbsList", i)});
        }

        // Its target areas: those it lists and any placed under it (shown all the same).
        std::vector<const TargetArea*> areas;
        // An area can be both listed and placed under the sublevel. Remembering addresses makes it
        // checked once, with the listed areas first.
        std::set<const TargetArea*> seen;
        for (const auto& ref : view.targetAreas)
            if (ref && seen.insert(ref.get()).second) areas.push_back(ref.get());
        for (const auto& area : sublevel.GetComponentsInChildren<TargetArea>(true))
            if (seen.insert(area.get()).second) areas.push_back(area.get());

        std::optional<Rgb> gaze;  // the look-at goal's colour
        for (const TargetArea* area : areas) {
            // Stops at the fields object so that each report below can append the name of the
            // field at fault.
            const std::string pointer = pointers.OfComponent(area->gameObject(), "TargetArea") + "/fields";
            const std::string& name = area->gameObject().name;
            if (!area->spriteOrbTemplate) continue;  // reported by the content check
            auto mark = area->spriteOrbTemplate->GetComponent<LimbMark>();
            const auto colour = ImageRgb(*area->spriteOrbTemplate);
            if (!mark || !colour) {
                Report(pointer + "/spriteOrbTemplate",
                       "target area " + name +
                           " shows a marker without LimbMark and Image, so no limb is known for it");
                continue;
            }
            const Limb limb = mark->limb;
            // Tested before the gaze branch, so it applies to gaze areas too. It does not end the
            // iteration: the same area can also be reported for its limb or its colour.
            const Rgb initial = RgbOf(area->_initialSpriteOrbColor);
            if (initial != *colour) {
                Report(pointer + "/_initialSpriteOrbColor", limb,
                       fmt::format(
                           "target area {} turns back to {} after a limb leaves it, but its marker is {}",
                           name, Hex(initial), Hex(*colour)));
            }
            if (limb == Limb::Gaze) {
                if (!area->isLookatable)
                    Report(pointer + "/isLookatable", limb,
                           "target area " + name + " shows the gaze's marker but is no look-at area");
                // The first gaze area's colour stands for the gaze in the comparison at the end.
                // The continue skips the lookup in needed, where the gaze is never found.
                if (!gaze) gaze = *colour;
                continue;
            }
            if (area->isLookatable) {
                Report(pointer + "/isLookatable", limb,
                       "target area " + name +
                           " is a look-at area but shows a limb's marker; the gaze's marks it");
                // Skipped before hasTarget is set, so such an area does not serve its limb; if no
                // other area does, the limb is reported as well.
                continue;
            }
            auto it = needed.find(limb);
            if (it == needed.end()) {
                Report(pointer + "/spriteOrbTemplate", limb,
                       "target area " + name + " is for a limb this sublevel does not need");
                continue;
            }
            if (*colour != it->second.colour) {
                Report(pointer + "/spriteOrbTemplate", limb,
                       fmt::format("target area {} is {}, but the limb's marker {} is {}", name, Hex(*colour),
                                   it->second.name, Hex(it->second.colour)));
            }
            // A target of the limb's in another colour is one problem, the line above.
            it->second.hasTarget = true;
        }
        // The map is ordered by limb, so these reports come in the order of the enum and not in
        // that of the marker list.
        for (const auto& [limb, marker] : needed)
            if (!marker.hasTarget)
                Report(marker.pointer, limb,
                       fmt::format("needed, but no target area shows a marker of its colour ({}) and symbol",
                                   Hex(marker.colour)));

        // Two limbs in one colour could be matched to each other's targets.
        std::vector<std::pair<Limb, Rgb>> colours;
        for (const auto& [limb, marker] : needed) colours.emplace_back(limb, marker.colour);
        if (gaze) colours.emplace_back(Limb::Gaze, *gaze);
        // Starting b after a visits each pair once: three entries give 0-1, 0-2 and 1-2. The later
        // limb gets the report, and the gaze was added last, so a left hand and a gaze in one
        // colour are reported on the gaze.
        for (std::size_t a = 0; a < colours.size(); ++a)
            for (std::size_t b = a + 1; b < colours.size(); ++b)
                if (colours[a].second == colours[b].second)
                    Report(pointers.OfComponent(sublevel, "SubLevelView"), colours[b].first,
                           fmt::format("has the colour {} of the {}; two limbs of a sublevel never share one",
                                       Hex(colours[b].second), LimbName(colours[a].first)));
    }
};

}  // namespace

BuiltSceneCheck LimbColourCheck(std::vector<ContentProblem>& problems) {
    return [&problems](const engine::content::BuildListEntry& scene,
                       const engine::content::ScenePointers& pointers, const engine::Scene& built) {
        // Each view gets a fresh SublevelCheck, so limbs and colours are compared within a
        // sublevel and may repeat in the next one.
        for (engine::GameObject* object : built.objects())
            if (auto view = object->GetComponent<SubLevelView>())
                SublevelCheck{scene.file, scene.name, pointers, *object, *view, problems}.Run();
    };
}
