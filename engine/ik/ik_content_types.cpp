/*
 * Describes LimbIK to the content system by pairing each field name with a member pointer, once
 * per process however often registration is called.
 */
#include "engine/ik/ik_content_types.h"

#include <mutex>

#include "engine/content/component_schema.h"
#include "engine/ik/limb_ik.h"

namespace engine {

void RegisterIkContentTypes() {
    static std::once_flag once;
    // Concurrent callers wait until the first has finished; if the lambda throws, the next call
    // runs it again.
    std::call_once(once, [] {
        content::Register<LimbIK>("LimbIK")
            .Field("upper", &LimbIK::upper)
            .Field("middle", &LimbIK::middle)
            .Field("end", &LimbIK::end)
            .Field("target", &LimbIK::target)
            .Field("pole", &LimbIK::pole)
            .Field("poleDirection", &LimbIK::poleDirection)
            .Field("weight", &LimbIK::weight)
            .Field("allowStretch", &LimbIK::allowStretch)
            .Field("maxStretch", &LimbIK::maxStretch)
            .Field("boneAxis", &LimbIK::boneAxis)
            .Field("boneAxisFromRestPose", &LimbIK::boneAxisFromRestPose);
    });
}

}  // namespace engine
