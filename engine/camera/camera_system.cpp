/*
 * Keeps the lists of enabled virtual cameras and brains and runs them once per frame. Components
 * add and remove themselves; the phase hook calls Step, which advances the noise first and then
 * updates the brains, so all brains see the same noise time. Brains call back into
 * HighestPriorityCamera to choose what to show.
 */
#include "engine/camera/camera_system.h"

#include <algorithm>

#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/guard.h"
#include "engine/core/time.h"

namespace engine {
namespace {

template <typename T>
std::vector<Ref<T>> Live(const std::vector<Ref<T>>& list) {
    std::vector<Ref<T>> out;
    for (auto& r : list)
        if (r && r->isActiveAndEnabled()) out.push_back(r);
    return out;
}

// Live entries into storage kept between frames (taken out of it while in use).
template <typename T, typename Visit>
void ForEachLive(const std::vector<Ref<T>>& list, std::vector<Ref<T>>& storage, Visit visit) {
    std::vector<Ref<T>> live;
    live.swap(storage);
    for (auto& r : list)
        if (r && r->isActiveAndEnabled()) live.push_back(r);
    for (auto& r : live) visit(r);
    live.clear();
    storage.swap(live);
}

}  // namespace

CameraSystem::CameraSystem(Engine& engine)
    : engine_(engine), hook_(engine.AddPhaseHook(FramePhase::CameraBrain, [this] { Step(); })) {}

CameraSystem::~CameraSystem() {
    // The hook captures `this`, so it must be gone before the system is.
    engine_.RemovePhaseHook(hook_);
}

CameraSystem& CameraSystem::Current() {
    return Engine::Current().GetSystem<CameraSystem>();
}

// Scans the whole list on each call, so a changed priority needs no re-sorting. With priorities
// 10, 20, 20 and orders 5, 3, 7 the third camera wins.
Ref<VirtualCamera> CameraSystem::HighestPriorityCamera() const {
    Ref<VirtualCamera> best;
    for (auto& c : cameras_) {
        if (!c || !c->isActiveAndEnabled()) continue;
        if (!best || c->priority() > best->priority() ||
            (c->priority() == best->priority() && c->priorityOrder() > best->priorityOrder()))
            best = c;
    }
    return best;
}

std::vector<Ref<VirtualCamera>> CameraSystem::activeCameras() const {
    return Live(cameras_);
}

// Removing first prevents duplicates and moves a camera that is enabled again to the end of the
// list.
void CameraSystem::Add(VirtualCamera& camera) {
    Remove(camera);
    cameras_.emplace_back(camera);
}

void CameraSystem::Remove(const VirtualCamera& camera) {
    // Entries whose object is gone are pruned along the way.
    std::erase_if(cameras_, [&](const Ref<VirtualCamera>& r) { return r.identity() == &camera || !r; });
}

void CameraSystem::Add(CameraBrain& brain) {
    Remove(brain);
    brains_.emplace_back(brain);
}

void CameraSystem::Remove(const CameraBrain& brain) {
    std::erase_if(brains_, [&](const Ref<CameraBrain>& r) { return r.identity() == &brain || !r; });
}

void CameraSystem::Step() {
    const float dt = Time::deltaTime();
    // Noise advances on each active camera, not just the live one, so its shake is already under
    // way when a blend reaches it.
    ForEachLive(cameras_, liveCameras_, [dt](const Ref<VirtualCamera>& camera) {
        if (auto noise = camera->GetComponent<CameraNoise>(); noise && noise->isActiveAndEnabled())
            noise->Advance(dt);
    });
    ForEachLive(brains_, liveBrains_, [](const Ref<CameraBrain>& brain) {
        Guarded(brain.TryGet(), "camera brain", [&] { brain->UpdateCamera(); });
    });
}

}  // namespace engine
