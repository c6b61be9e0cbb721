#include "app/content_types.h"

#include <mutex>

#include "engine/ui/ui_content_types.h"
#include "runtime/hud/hud_content_types.h"

namespace app {

void RegisterContentTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        engine::RegisterUiContentTypes();
        Vantrel::Runtime::HUD::RegisterHudContentTypes();
    });
}

}  // namespace app
