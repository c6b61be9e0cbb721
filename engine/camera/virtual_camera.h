#pragma once
// A place the main camera can be: its transform's pose and a lens. The camera brain makes
// the active one with the highest priority live; among equal priorities the one whose
// priority changed, or that was activated, last.
#include <cstdint>

#include "engine/camera/camera_state.h"
#include "engine/camera/lens_settings.h"
#include "engine/core/component.h"

namespace engine {

class VirtualCamera final : public Component {
public:
    VirtualCamera() = default;
    VirtualCamera(const VirtualCamera& other)
        : Component(other), lens(other.lens), priority_(other.priority_) {}

    LensSettings lens;

    int priority() const { return priority_; }
    // Setting the value it already has is not a change and does not win a tie.
    void SetPriority(int value);

    // The pose of its transform and its lens, with the shake of an enabled CameraNoise on
    // the same object on top. std::invalid_argument for a lens the main camera cannot take.
    CameraState State() const;

    // Order among equal priorities: larger is more recent.
    std::uint64_t priorityOrder() const { return order_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int priority_ = 10;
    std::uint64_t order_ = 0;
};

}  // namespace engine
