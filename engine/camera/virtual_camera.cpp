/*
 * Builds a CameraState from transform, lens and optional noise, and keeps the camera in the
 * CameraSystem while it is enabled.
 */
#include "engine/camera/virtual_camera.h"

#include "engine/camera/camera_noise.h"
#include "engine/camera/camera_system.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {
void VirtualCamera::SetPriority(int value) {
    if (value == priority_) return;
    priority_ = value;
    // With no engine current the old order stays; OnEnable draws a new one anyway.
    if (Engine::HasCurrent()) order_ = CameraSystem::Current().NextOrder();
}

CameraState VirtualCamera::State() const {
    // The owner's name is only spelled out for a lens that fails.
    if (!lens.IsValid()) lens.Validate("the virtual camera on " + gameObject().DescribeForLog());
    const Transform& t = transform();
    CameraState state{t.position(), t.rotation(), lens};
    // Noise goes last because it alters the finished state.
    if (auto noise = GetComponent<CameraNoise>(); noise && noise->isActiveAndEnabled()) noise->Apply(state);
    return state;
}

void VirtualCamera::OnEnable() {
    CameraSystem& system = CameraSystem::Current();
    // Drawn before Add, so the system receives the camera with its new order.
    order_ = system.NextOrder();
    system.Add(*this);
}

void VirtualCamera::OnDisable() {
    if (!Engine::HasCurrent()) return;
    if (auto* system = Engine::Current().FindSystem<CameraSystem>()) system->Remove(*this);
}

}  // namespace engine
