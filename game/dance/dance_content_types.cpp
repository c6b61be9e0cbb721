/*
 * Describes the dance level's components to the content system, so that scene files can name a
 * component and fill its fields. One call registers the Limb enum and then a row of component
 * types, pairing each content name with a C++ type and each field name with a pointer to the
 * member it fills. No component is created here. Members left out of a chain are not declared to
 * content and come from their initialisers or from the component's own code.
 */
#include "game/dance/dance_content_types.h"

#include <mutex>

#include "engine/content/component_schema.h"
#include "engine/content/enum_names.h"
#include "game/dance/camera_positions_iterator.h"
#include "game/dance/drag_input.h"
#include "game/dance/drag_input2.h"
#include "game/dance/draggable_target.h"
#include "game/dance/first_grab_hint.h"
#include "game/dance/level_number_label.h"
#include "game/dance/limb.h"
#include "game/dance/limb_mark.h"
#include "game/dance/orbs_list_iterator.h"
#include "game/dance/playground_markers.h"
#include "game/dance/progress_dots.h"
#include "game/dance/sub_level_view.h"
#include "game/dance/sub_levels_constructor.h"
#include "game/dance/target_area.h"
#include "game/dance/ui_to_object_follower.h"

// The static flag lets several callers ask for registration while the body completes once; a
// caller arriving during the first run waits for it to finish. If the body threw, the flag would
// stay unset and the next call would start again from the first entry.
void RegisterDanceContentTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        using engine::content::Register;
        // The text names stand apart from the enumerators, so renaming an enumerator need not
        // change the names content uses. A new limb needs its own pair here to have a name.
        engine::content::RegisterEnum<Limb>("Limb", {{"LeftHand", Limb::LeftHand},
                                                     {"RightHand", Limb::RightHand},
                                                     {"LeftFoot", Limb::LeftFoot},
                                                     {"RightFoot", Limb::RightFoot},
                                                     {"Hips", Limb::Hips},
                                                     {"Gaze", Limb::Gaze}});
        Register<LimbMark>("LimbMark").Field("limb", &LimbMark::limb);
        // _initialOrbPosition is public too but is not listed, because Start overwrites it with
        // the orb's local position. The recording, the drag flag and the tween are likewise
        // play-time state.
        Register<DraggableTarget>("DraggableTarget")
            .Field("_backgroundColliderLayerMask", &DraggableTarget::_backgroundColliderLayerMask)
            .Field("_initialLimbTransform", &DraggableTarget::_initialLimbTransform)
            .Field("_spriteOrbMover", &DraggableTarget::_spriteOrbMover);
        // target leads from marker to orb, and DraggableTarget's _spriteOrbMover leads back.
        // Content has to set both: a press finds the orb through the first and restyles the marker
        // through the second.
        Register<UIToObjectFollower>("UIToObjectFollower")
            .Field("target", &UIToObjectFollower::target)
            .Field("uiRectTransform", &UIToObjectFollower::uiRectTransform)
            .Field("scaleDuration", &UIToObjectFollower::scaleDuration);
        // Only the canvas is listed; the raycaster and event system are fetched from its object in
        // Awake.
        Register<DragInput2>("DragInput2")
            .Field("hud", &DragInput2::hud)
            .Field("customAnimationLength", &DragInput2::customAnimationLength);
        // No fields follow, since the class is empty; the entry alone keeps the name known for
        // scenes that still carry it.
        Register<DragInput>("DragInput");
        Register<LevelNumberLabel>("LevelNumberLabel").Field("prefix", &LevelNumberLabel::prefix);
        Register<OrbsListIterator>("OrbsListIterator").Field("OrbsList", &OrbsListIterator::OrbsList);
        Register<FirstGrabHint>("FirstGrabHint")
            .Field("marker", &FirstGrabHint::marker)
            .Field("subLevelsConstructor", &FirstGrabHint::subLevelsConstructor)
            .Field("subLevelIndex", &FirstGrabHint::subLevelIndex)
            .Field("orbs", &FirstGrabHint::orbs)
            .Field("dragOffset", &FirstGrabHint::dragOffset)
            .Field("dragDuration", &FirstGrabHint::dragDuration);
        Register<ProgressDots>("ProgressDots")
            .Field("dotSize", &ProgressDots::dotSize)
            .Field("spacing", &ProgressDots::spacing)
            .Field("withFinale", &ProgressDots::withFinale)
            .Field("pendingColor", &ProgressDots::pendingColor)
            .Field("praiseColor", &ProgressDots::praiseColor)
            .Field("blameColor", &ProgressDots::blameColor);
        Register<PlaygroundMarkers>("PlaygroundMarkers").Field("orbs", &PlaygroundMarkers::orbs);
        // The active index starts at 0 in the class and the orb list handle is private, so neither
        // has a content name.
        Register<CameraPositionsIterator>("CameraPositionsIterator")
            .Field("cameraPositionsList", &CameraPositionsIterator::cameraPositionsList);
        Register<SubLevelView>("SubLevelView")
            .Field("shadowFatGuy", &SubLevelView::shadowFatGuy)
            .Field("isShadowVisible", &SubLevelView::isShadowVisible)
            .Field("doOrbsReturn", &SubLevelView::doOrbsReturn)
            .Field("returnDelayInSec", &SubLevelView::returnDelayInSec)
            .Field("cameraPosition", &SubLevelView::cameraPosition)
            .Field("neededSpriteOrbsList", &SubLevelView::neededSpriteOrbsList)
            .Field("targetAreas", &SubLevelView::targetAreas)
            .Field("_hasWon", &SubLevelView::_hasWon);
        // The keys mix two spellings, as in subLevels and sublevelApproachDistanceThreshold, so
        // copy them from here when writing content.
        Register<SubLevelsConstructor>("SubLevelsConstructor")
            .Field("subLevels", &SubLevelsConstructor::subLevels)
            .Field("initialSubLevelsSpawnPoint", &SubLevelsConstructor::initialSubLevelsSpawnPoint)
            .Field("sublevelApproachDistanceThreshold",
                   &SubLevelsConstructor::sublevelApproachDistanceThreshold)
            .Field("allSpriteOrbsList", &SubLevelsConstructor::allSpriteOrbsList)
            .Field("lastSublevelDelayInSec", &SubLevelsConstructor::lastSublevelDelayInSec)
            .Field("praises", &SubLevelsConstructor::praises)
            .Field("blames", &SubLevelsConstructor::blames);
        Register<TargetArea>("TargetArea")
            .Field("spriteOrbTemplate", &TargetArea::spriteOrbTemplate)
            .Field("spriteOrbTransparency", &TargetArea::spriteOrbTransparency)
            .Field("cooldownDuration", &TargetArea::cooldownDuration)
            .Field("_initialSpriteOrbColor", &TargetArea::_initialSpriteOrbColor)
            .Field("isLookatable", &TargetArea::isLookatable);
    });
}
