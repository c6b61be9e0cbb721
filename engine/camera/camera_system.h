#pragma once
// The virtual cameras and brains of one engine context. In the camera-brain phase of each
// frame it moves the noise of active virtual cameras on and lets every brain drive its
// camera.
#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {

class VirtualCamera;
class CameraBrain;

class CameraSystem final : public EngineSystem {
public:
    explicit CameraSystem(Engine& engine);
    ~CameraSystem() override;
    CameraSystem(const CameraSystem&) = delete;
    CameraSystem& operator=(const CameraSystem&) = delete;

    static CameraSystem& Current();

    // The blend time new brains start with: the project's setting.
    float defaultBlendTime = 2.f;

    // The active virtual camera with the highest priority, the latest changed or activated
    // among equals; empty when none is active.
    Ref<VirtualCamera> HighestPriorityCamera() const;
    // Active virtual cameras in the order they were enabled.
    std::vector<Ref<VirtualCamera>> activeCameras() const;

    // Bookkeeping for the components.
    std::uint64_t NextOrder() { return ++order_; }
    void Add(VirtualCamera& camera);
    void Remove(const VirtualCamera& camera);
    void Add(CameraBrain& brain);
    void Remove(const CameraBrain& brain);

private:
    void Step();

    Engine& engine_;
    Engine::HookId hook_;
    std::uint64_t order_ = 0;
    std::vector<Ref<VirtualCamera>> cameras_;
    std::vector<Ref<CameraBrain>> brains_;
    std::vector<Ref<VirtualCamera>> liveCameras_;  // Step's copies, kept between frames
    std::vector<Ref<CameraBrain>> liveBrains_;
};

}  // namespace engine
