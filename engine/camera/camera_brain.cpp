/*
 * Picks the virtual camera to show each frame and writes its pose and lens to the Camera on the
 * same object. UpdateCamera advances a running blend, asks the CameraSystem for the best camera,
 * starts a blend or cuts if that camera changed, then mixes and applies the result. The last known
 * states are kept, so a blend can go on after a camera it uses is gone.
 */
#include "engine/camera/camera_brain.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <stdexcept>

#include "engine/camera/camera_system.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/component_types.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace engine {
namespace {

const bool registeredCameraBrain = (ComponentTypes::Register<CameraBrain>("CameraBrain"), true);

// The camera's state while it stays active; its last known state once it is gone.
const CameraState& Follow(const Ref<VirtualCamera>& camera, CameraState& last) {
    if (camera && camera->isActiveAndEnabled()) last = camera->State();
    return last;
}

}  // namespace

// The duration is above zero here, because UpdateCamera makes a blend only for a positive blend
// time.
float CameraBrain::Weight(const Blend& blend) {
    return CameraBlendWeight(blend.style, static_cast<float>(blend.elapsed / blend.duration));
}

CameraBrain::CameraBrain() {
    if (Engine::HasCurrent()) defaultBlendTime = CameraSystem::Current().defaultBlendTime;
}

// Only the settings are copied. The copy has shown no camera yet, so its first one cuts in.
CameraBrain::CameraBrain(const CameraBrain& other)
    : Component(other),
      defaultBlendTime(other.defaultBlendTime),
      defaultBlendStyle(other.defaultBlendStyle),
      ignoreTimeScale(other.ignoreTimeScale) {}

void CameraBrain::OnEnable() {
    CameraSystem::Current().Add(*this);
}

void CameraBrain::OnDisable() {
    Forget();
    if (!Engine::HasCurrent()) return;
    if (auto* system = Engine::Current().FindSystem<CameraSystem>()) system->Remove(*this);
}

// Clearing hasShownCamera_ makes the next camera cut in instead of blending from a stale pose.
void CameraBrain::Forget() {
    live_.Reset();
    blend_.reset();
    hasShownCamera_ = false;
}

void CameraBrain::UpdateCamera() {
    auto camera = GetComponent<Camera>();
    if (!camera)
        throw MissingReferenceError("the camera brain on " + gameObject().DescribeForLog() +
                                    " needs a Camera on the same object");

    // A blend started in an earlier frame moves on first, so one started now shows its
    // starting pose this frame.
    if (blend_) {
        blend_->elapsed += ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
        // The small tolerance absorbs rounding in the summed frame times, which could otherwise
        // hold the blend for one more frame.
        if (blend_->elapsed + 1e-9 >= blend_->duration) blend_.reset();
    }

    const Ref<VirtualCamera> best = CameraSystem::Current().HighestPriorityCamera();
    if (!best) {
        // Nothing to show: the camera stays where it was.
        Forget();
        return;
    }
    // Anything wrong with the new camera fails this step before the brain changes.
    const CameraState target = best->State();
    if (best != live_) {
        // Written as a negated comparison so that NaN is refused as well. It throws before live_
        // changes, so the same check runs again next frame.
        if (!(defaultBlendTime >= 0.f) || !std::isfinite(defaultBlendTime))
            throw std::invalid_argument(
                fmt::format("defaultBlendTime {} of the camera brain on {} must be a "
                            "non-negative number of seconds",
                            defaultBlendTime, gameObject().DescribeForLog()));
        if (hasShownCamera_ && defaultBlendTime > 0.f && defaultBlendStyle != CameraBlendStyle::Cut) {
            Blend next;
            next.duration = defaultBlendTime;
            next.style = defaultBlendStyle;
            // The new blend starts from the current mix: a linear 2 s blend from x = 0 to x = 10,
            // interrupted after 1 s, starts at x = 5. fromCamera stays empty, so that pose is
            // frozen. This has to read blend_ and live_ before they are replaced below.
            if (blend_) {
                // Interrupted: carry on from wherever the camera is now.
                next.from = CameraState::Lerp(Follow(blend_->fromCamera, blend_->from),
                                              Follow(live_, liveState_), Weight(*blend_));
            } else {
                next.fromCamera = live_;
                next.from = Follow(live_, liveState_);
            }
            blend_ = next;
        } else {
            blend_.reset();
        }
        live_ = best;
    }
    // Stored only after the change above, which may still need the previous camera's last state.
    liveState_ = target;
    const CameraState state =
        blend_ ? CameraState::Lerp(Follow(blend_->fromCamera, blend_->from), target, Weight(*blend_))
               : target;

    Transform& t = camera->transform();
    t.SetPosition(state.position);
    t.SetRotation(state.rotation);
    camera->SetFieldOfView(state.lens.fieldOfView);
    camera->SetNearClipPlane(state.lens.nearClipPlane);
    camera->SetFarClipPlane(state.lens.farClipPlane);
    hasShownCamera_ = true;
}

}  // namespace engine
