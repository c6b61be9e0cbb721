#pragma once
// What a virtual camera asks of the main camera's lens.
#include <string_view>

namespace engine {

struct LensSettings {
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;

    // std::invalid_argument naming `owner` unless the field of view lies in (0, 180) and
    // the clip planes are positive with the far one beyond the near one.
    void Validate(std::string_view owner) const;
    bool IsValid() const;
    static LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t);
};

}  // namespace engine
