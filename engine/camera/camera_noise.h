#pragma once
// Smooth shake on top of the virtual camera on the same object: perlin-like noise per axis,
// scaled by amplitudeGain and sped up by frequencyGain, running on scaled time.
#include "engine/camera/camera_state.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class CameraNoise final : public Component {
public:
    // 0 is no shake at all.
    float amplitudeGain = 1.f;
    float frequencyGain = 1.f;
    // The largest offsets at gain 1: along the camera's own axes in world units, and about
    // them in degrees.
    Vector3 positionAmplitude{0.1f, 0.1f, 0.05f};
    Vector3 rotationAmplitude{1.f, 1.f, 0.5f};
    // Rough cycles per second at frequency gain 1.
    float frequency = 1.5f;
    // Cameras with different seeds shake differently.
    int seed = 0;

    // Noise time: scaled seconds times the frequency gain, summed frame by frame.
    double noiseTime() const { return time_; }
    // Moves a state by the shake at the current noise time; std::invalid_argument for
    // settings that are not finite numbers.
    void Apply(CameraState& state) const;
    // Done by the camera system once per frame for noises on active virtual cameras.
    void Advance(float scaledDeltaTime);

private:
    double time_ = 0;
};

}  // namespace engine
