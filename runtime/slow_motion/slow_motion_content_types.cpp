/*
 * Registers the slow-motion service and its trigger zone, with their tunable fields, for content
 * files. A once_flag lets the first completed call do the work and later ones return.
 */
#include "runtime/slow_motion/slow_motion_content_types.h"

#include <mutex>

#include "engine/content/component_schema.h"
#include "runtime/slow_motion/slow_motion.h"
#include "runtime/slow_motion/slow_motion_in_zone.h"

namespace Vantrel::Runtime::SlowMotion {

void RegisterSlowMotionContentTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        using engine::content::Register;
        // Only the instance defaults are exposed; normal speed and the base physics step stay
        // compile-time constants.
        Register<SlowMotion>("SlowMotion")
            .Field("defaultTargetTimeScale", &SlowMotion::defaultTargetTimeScale)
            .Field("defaultTransitionTime", &SlowMotion::defaultTransitionTime);
        // targetTimeScale has an effect only while useDefaultSettings is false.
        Register<SlowMotionInZone>("SlowMotionInZone")
            .Field("useDefaultSettings", &SlowMotionInZone::useDefaultSettings)
            .Field("targetTimeScale", &SlowMotionInZone::targetTimeScale);
    });
}

}  // namespace Vantrel::Runtime::SlowMotion
