/*
 * Makes the transform helpers, the renderer hider and the animation restarter available to content
 * by name, once per process.
 */
#include "runtime/components/components_content_types.h"

#include <mutex>

#include "engine/content/component_schema.h"
#include "runtime/components/constrained_transform.h"
#include "runtime/components/disable_renderers_on_start.h"
#include "runtime/components/fixed_transform.h"
#include "runtime/components/restart_animations.h"

namespace Vantrel::Runtime::Components {

void RegisterComponentsContentTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        using engine::content::Register;
        // These flags take effect at different times: ConstrainedTransform copies them once in
        // Awake, while FixedTransform copies them again each time it is enabled.
        Register<ConstrainedTransform>("ConstrainedTransform")
            .Field("constrainPosition", &ConstrainedTransform::constrainPosition)
            .Field("constrainRotation", &ConstrainedTransform::constrainRotation);
        Register<FixedTransform>("FixedTransform")
            .Field("constrainPosition", &FixedTransform::constrainPosition)
            .Field("constrainRotation", &FixedTransform::constrainRotation);
        // Its list is gathered at creation, so there is nothing to set in content.
        Register<DisableRenderersOnStart>("DisableRenderersOnStart");
        // Declared by name alone, with no field to set from content.
        Register<RestartAnimations>("RestartAnimations");
    });
}

}  // namespace Vantrel::Runtime::Components
