/*
 * Mixes two camera states. Weights at or beyond either end return that input exactly, without any
 * rounding from interpolation.
 */
#include "engine/camera/camera_state.h"

namespace engine {

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    if (t <= 0.f) return a;
    if (t >= 1.f) return b;
    return {a.position + (b.position - a.position) * t, glm::normalize(glm::slerp(a.rotation, b.rotation, t)),
            LensSettings::Lerp(a.lens, b.lens, t)};
}

}  // namespace engine
