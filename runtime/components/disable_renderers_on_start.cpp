#include "runtime/components/disable_renderers_on_start.h"

#include "engine/core/game_object.h"

namespace Vantrel::Runtime::Components {

void DisableRenderersOnStart::Awake() {
    renderers = GetComponentsInChildren<engine::Renderer>(false);
}

void DisableRenderersOnStart::Start() {
    // A renderer destroyed since creation is simply gone; the others are still hidden.
    for (const auto& renderer : renderers)
        if (renderer) renderer->SetEnabled(false);
}

}  // namespace Vantrel::Runtime::Components
