#pragma once
// A pose and lens for the main camera: what a virtual camera asks for, or a mix of two.
#include "engine/camera/lens_settings.h"
#include "engine/core/math.h"

namespace engine {

struct CameraState {
    Vector3 position{0, 0, 0};
    Quaternion rotation = IdentityRotation();
    LensSettings lens;

    // t = 0 gives a, t = 1 gives b; rotations take the shorter way round.
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

}  // namespace engine
