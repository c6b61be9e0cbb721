/*
 * Maps blend progress to the new camera's weight, clamping it first so that overshoot cannot
 * extrapolate.
 */
#include "engine/camera/camera_blend_style.h"

#include <algorithm>

namespace engine {

float CameraBlendWeight(CameraBlendStyle style, float progress) {
    const float t = std::clamp(progress, 0.f, 1.f);
    switch (style) {
        case CameraBlendStyle::Cut:
            return 1.f;
        case CameraBlendStyle::EaseInOut:
            // At t = 0.25 this gives 0.15625, EaseIn 0.0625 and EaseOut 0.4375.
            return t * t * (3.f - 2.f * t);
        case CameraBlendStyle::EaseIn:
            return t * t;
        case CameraBlendStyle::EaseOut:
            return t * (2.f - t);
        case CameraBlendStyle::Linear:
            break;
    }
    return t;
}

}  // namespace engine
