#pragma once
// How a camera change eases from the old camera to the new one.

namespace engine {

enum class CameraBlendStyle { Cut, EaseInOut, EaseIn, EaseOut, Linear };

// The share of the new camera at `progress` (0 to 1) through a blend.
float CameraBlendWeight(CameraBlendStyle style, float progress);

}  // namespace engine
