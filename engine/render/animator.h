#pragma once
// Plays an AnimatorController on its object: advanced once per frame in the Animators
// phase by scaled time × speed, only while enabled on an active object. Each frame the
// current state's time grows, then the first transition that may fire (any-state ones in
// order, then the current state's) moves to its target, which starts at time 0.
// Triggers stay set until a transition consumes them or ResetTrigger clears them.
//
// The current state's DanceMotion moves the object: the bob, sway and twist are added to
// the object's local pose each frame, and last frame's offset is taken back first, so
// other code may move the same object. A disabled animator holds its last pose.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/animator_controller.h"
#include "engine/render/animator_state_info.h"
#include "engine/render/component_list.h"

namespace engine {

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller) {
        SetController(std::move(controller));
    }
    // The copy plays from its controller's default state.
    Animator(const Animator& other);

    float speed = 1;
    // Scales every state's dance motion (0 keeps the object still).
    float motionAmplitude = 1;

    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    // Starts the default state with every trigger cleared.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    bool hasController() const { return controller_ != nullptr; }
    int layerCount() const { return controller_ ? 1 : 0; }

    // Unknown names are std::invalid_argument naming the trigger and the object.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    std::vector<AnimatorControllerParameter> parameters() const;

    // Layer 0 only (std::out_of_range for others); std::logic_error without a controller.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
    // Jumps to a state now, at the given normalized time.
    void Play(std::string_view stateName, int layerIndex = 0, float normalizedTime = 0);

    std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<Animator>(*this); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    template <typename>
    friend class ComponentList;
    ComponentListSlot componentListSlot_;
    void Advance(float dt);
    void ApplyMotion();
    int RequireTrigger(std::string_view name) const;
    // The flag of trigger `index`; the controller may have gained triggers since it was set.
    char& TriggerFlag(int index) const;
    const AnimatorController& RequireController() const;
    void RequireLayer(int layerIndex) const;

    std::shared_ptr<const AnimatorController> controller_;
    int state_ = 0;
    float stateTime_ = 0;
    mutable std::vector<char> triggers_;
    // The motion offset last added to the local pose.
    Vector3 appliedOffset_{0, 0, 0};
    Quaternion appliedRotation_ = IdentityRotation();
};

}  // namespace engine
