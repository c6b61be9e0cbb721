/*
 * Shakes a camera state with repeatable noise. Advance accumulates noise time, and Apply samples
 * six channels at that time, three for movement and three for rotation. Apply changes only the
 * state it is given, so several calls in one frame yield the same shake.
 */
#include "engine/camera/camera_noise.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "engine/core/component_types.h"
#include "engine/core/game_object.h"

namespace engine {
namespace {

const bool registeredCameraNoise = (ComponentTypes::Register<CameraNoise>("CameraNoise"), true);

// The same lattice point and channel give the same bits each time, which keeps the noise
// continuous from cell to cell. The unsigned products wrap by design.
std::uint32_t Hash(std::int64_t lattice, std::uint32_t channel) {
    auto h = static_cast<std::uint32_t>(lattice) * 0x9E3779B1u ^ channel * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// 1D gradient noise: smooth, zero at lattice points, within [-1, 1].
float Gradient(double x, std::uint32_t channel) {
    const double cell = std::floor(x);
    const auto i = static_cast<std::int64_t>(cell);
    const auto f = static_cast<float>(x - cell);
    const auto slope = [&](std::int64_t at) {
        // Maps the low 16 bits to a slope: 0 gives -1 and 65535 gives 1.
        return static_cast<float>(Hash(at, channel) & 0xFFFFu) / 32767.5f - 1.f;
    };
    const float a = slope(i) * f;
    const float b = slope(i + 1) * (f - 1.f);
    // This curve is flat at both ends, so neighbouring cells join without a visible kink.
    const float fade = f * f * f * (f * (f * 6.f - 15.f) + 10.f);
    return 2.f * (a + (b - a) * fade);
}

// Two octaves, offset per channel so the axes move independently and none starts at rest.
float Channel(double t, std::uint32_t channel) {
    const double offset = 0.37 + 1.618 * channel;
    // The octaves weigh 1 and 0.5, so dividing by 1.5 brings the sum back into [-1, 1].
    return (Gradient(t + offset, channel) + 0.5f * Gradient(t * 2.17 + offset * 3.1, channel + 101u)) / 1.5f;
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void CameraNoise::Apply(CameraState& state) const {
    if (!std::isfinite(amplitudeGain) || !std::isfinite(frequencyGain) || !std::isfinite(frequency) ||
        !Finite(positionAmplitude) || !Finite(rotationAmplitude))
        throw std::invalid_argument(
            fmt::format("the noise settings on {} must be finite numbers", gameObject().DescribeForLog()));
    if (amplitudeGain == 0.f) return;
    const double t = time_ * frequency;
    // Each seed takes six channels in a row: seed 2 moves with 12 to 14 and turns with 15 to 17.
    const auto base = static_cast<std::uint32_t>(seed) * 6u;
    Vector3 move, turn;
    for (int axis = 0; axis < 3; ++axis) {
        move[axis] = Channel(t, base + static_cast<std::uint32_t>(axis)) * positionAmplitude[axis];
        turn[axis] = Channel(t, base + 3u + static_cast<std::uint32_t>(axis)) * rotationAmplitude[axis];
    }
    // The move uses the rotation from before the shake, so it has to come before the turn.
    state.position += state.rotation * (move * amplitudeGain);
    state.rotation = glm::normalize(state.rotation * QuaternionFromEuler(turn * amplitudeGain));
}

void CameraNoise::Advance(float scaledDeltaTime) {
    // A non-finite gain is skipped because it would spoil the running sum for good; Apply reports
    // it.
    if (std::isfinite(frequencyGain)) time_ += static_cast<double>(scaledDeltaTime) * frequencyGain;
}

}  // namespace engine
