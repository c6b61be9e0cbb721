/*
 * Gathers the content declarations of the engine, the game and the runtime into one call. It runs
 * the registration functions of the separate areas in turn, then adds colour tween targets and a
 * built-in animator controller, which have no registration function of their own here.
 */
#include "game/game_content_types.h"

#include <mutex>

#include "engine/camera/camera_content_types.h"
#include "engine/ik/ik_content_types.h"
#include "engine/physics/physics_content_types.h"
#include "engine/render/animator_controllers.h"
#include "engine/render/render_content_types.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween_color_targets.h"
#include "engine/tween/tween_content_types.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_content_types.h"
#include "game/crowd/copies_content_types.h"
#include "game/crowd/crowd_content_types.h"
#include "game/crowd/crowd_dancer_controller.h"
#include "game/dance/dance_content_types.h"
#include "game/experiments/experiments_content_types.h"
#include "game/finale/finale_content_types.h"
#include "game/rhythm/rhythm_content_types.h"
#include "runtime/hud/hud_content_types.h"
#include "runtime/runtime_content_types.h"

// May be called from several places or threads: the first call does the work, and callers that
// arrive meanwhile wait until it is finished. If a step throws, the flag stays unset and the next
// call starts again from the top.
void RegisterGameContentTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        engine::RegisterRenderContentTypes();
        engine::RegisterCameraContentTypes();
        engine::RegisterUiContentTypes();
        engine::RegisterIkContentTypes();
        engine::RegisterPhysicsContentTypes();
        engine::RegisterTweenContentTypes();
        // Colour tweens are declared for the Graphic and Renderer types themselves.
        engine::TweenColorTargets::Register<engine::Graphic>();
        engine::TweenColorTargets::Register<engine::Renderer>();
        RegisterDanceContentTypes();
        RegisterFinaleContentTypes();
        RegisterCrowdContentTypes();
        RegisterCopiesContentTypes();
        RegisterExperimentsContentTypes();
        RegisterRhythmContentTypes();
        engine::AnimatorControllerLibrary::AddBuiltIn(MakeCrowdDancerController());
        Vantrel::Runtime::HUD::RegisterHudContentTypes();
        Vantrel::Runtime::RegisterRuntimeContentTypes();
    });
}
