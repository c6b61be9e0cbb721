/*
 * Checks and blends lens values. IsValid and Validate apply the same conditions, one answering
 * with a bool and the other throwing, so a change to either must be made in both.
 */
#include "engine/camera/lens_settings.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <stdexcept>

namespace engine {

bool LensSettings::IsValid() const {
    // A NaN fails these comparisons, and an infinite far plane is refused too.
    return fieldOfView > 0.f && fieldOfView < 180.f && nearClipPlane > 0.f && std::isfinite(nearClipPlane) &&
           std::isfinite(farClipPlane) && farClipPlane > nearClipPlane;
}

void LensSettings::Validate(std::string_view owner) const {
    if (!(fieldOfView > 0.f && fieldOfView < 180.f))
        throw std::invalid_argument(fmt::format(
            "lens field of view {} of {} must lie between 0 and 180 degrees", fieldOfView, owner));
    if (!(nearClipPlane > 0.f) || !std::isfinite(nearClipPlane) || !std::isfinite(farClipPlane) ||
        !(farClipPlane > nearClipPlane))
        throw std::invalid_argument(fmt::format(
            "lens clip planes of {} must be positive with the far one beyond the near one (near {}, far {})",
            owner, nearClipPlane, farClipPlane));
}

// `t` is not clamped: going from 60 to 40 degrees, 0.25 gives 55 and 1.5 gives 30. Nothing is
// validated here.
LensSettings LensSettings::Lerp(const LensSettings& a, const LensSettings& b, float t) {
    return {a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t,
            a.nearClipPlane + (b.nearClipPlane - a.nearClipPlane) * t,
            a.farClipPlane + (b.farClipPlane - a.farClipPlane) * t};
}

}  // namespace engine
