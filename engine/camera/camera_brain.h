#pragma once
// Sits with the main camera and drives it: the live virtual camera's pose and lens, blended
// over defaultBlendTime when the live camera changes. A blend time of 0 cuts, and so does
// the first camera the brain ever shows.
#include <optional>

#include "engine/camera/camera_blend_style.h"
#include "engine/camera/camera_state.h"
#include "engine/core/component.h"

namespace engine {

class VirtualCamera;

class CameraBrain final : public Component {
public:
    // Starts with the project's blend time.
    CameraBrain();
    CameraBrain(const CameraBrain& other);

    // Seconds; must not be negative.
    float defaultBlendTime = 2.f;
    CameraBlendStyle defaultBlendStyle = CameraBlendStyle::EaseInOut;
    // Blends count scaled time unless this is set.
    bool ignoreTimeScale = false;

    Ref<VirtualCamera> liveCamera() const { return live_; }
    bool isBlending() const { return blend_.has_value(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraSystem;
    struct Blend {
        // The camera blended away from, followed while it stays active; empty when the
        // blend started from the middle of another one.
        Ref<VirtualCamera> fromCamera;
        CameraState from;
        float duration = 0;
        double elapsed = 0;
        CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    };
    // One frame of driving the camera on this object.
    void UpdateCamera();
    static float Weight(const Blend& blend);
    void Forget();

    Ref<VirtualCamera> live_;
    CameraState liveState_;
    std::optional<Blend> blend_;
    bool hasShownCamera_ = false;
};

}  // namespace engine
