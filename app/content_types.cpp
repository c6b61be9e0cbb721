/*
 * Puts the render, camera, UI, IK and HUD registrations behind one call that may be repeated.
 */
#include "app/content_types.h"

#include <mutex>

#include "engine/camera/camera_content_types.h"
#include "engine/ik/ik_content_types.h"
#include "engine/render/render_content_types.h"
#include "engine/ui/ui_content_types.h"
#include "runtime/hud/hud_content_types.h"

namespace app {

void RegisterContentTypes() {
    static std::once_flag once;
    // A concurrent caller waits here until the first has finished, so none goes on with half the
    // types.
    std::call_once(once, [] {
        engine::RegisterRenderContentTypes();
        engine::RegisterCameraContentTypes();
        engine::RegisterUiContentTypes();
        engine::RegisterIkContentTypes();
        Vantrel::Runtime::HUD::RegisterHudContentTypes();
    });
}

}  // namespace app
