/*
 * Steps a controller's state machine with a playing time and turns that time into a procedural
 * pose. Advance moves the clock, lets at most one transition fire, then calls ApplyMotion, which
 * swaps the offset it added before for the new one. Play and SetController only change the state
 * and clock, so their effect on the pose shows at the next Advance. Trigger flags are held per
 * animator, indexed like the shared controller's parameters.
 */
#include "engine/render/animator.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/render_world.h"

namespace engine {

Animator::Animator(const Animator& other)
    : Component(other),
      speed(other.speed),
      motionAmplitude(other.motionAmplitude),
      // The copied transform carries the original's current offset; the copy takes it back
      // on its first frame like its own.
      appliedOffset_(other.appliedOffset_),
      appliedRotation_(other.appliedRotation_) {
    // Only the controller is taken over here: the original's current state, time and set triggers
    // are not copied.
    SetController(other.controller_);
}

// Null is accepted and detaches the controller, after which Advance does nothing. The applied
// offset is deliberately left alone, since it is still part of the transform and the next
// ApplyMotion has to take it back.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (controller && controller->states().empty())
        throw std::invalid_argument("controller '" + controller->name + "' has no states");
    controller_ = std::move(controller);
    state_ = controller_ ? controller_->defaultState() : 0;
    stateTime_ = 0;
    triggers_.assign(controller_ ? controller_->parameters().size() : 0, 0);
}

const AnimatorController& Animator::RequireController() const {
    if (!controller_)
        throw std::logic_error("the animator on " +
                               (attached() ? "'" + gameObject().path() + "'" : "(detached)") +
                               " has no controller");
    return *controller_;
}

void Animator::RequireLayer(int layerIndex) const {
    if (layerIndex != 0)
        throw std::out_of_range("animator layer " + std::to_string(layerIndex) +
                                " does not exist (only layer 0)");
}

int Animator::RequireTrigger(std::string_view name) const {
    const int index = RequireController().FindParameter(name);
    if (index < 0)
        throw std::invalid_argument("the animator on '" +
                                    (attached() ? gameObject().path() : std::string("?")) +
                                    "' has no trigger named '" + std::string(name) + "'");
    return index;
}

// Grows the flags on demand, with new ones unset, which is why the vector is mutable and even
// IsTriggerSet may resize it. The index must not be negative. The returned reference lasts only
// until the next resize.
char& Animator::TriggerFlag(int index) const {
    const auto i = static_cast<std::size_t>(index);
    if (i >= triggers_.size()) triggers_.resize(i + 1, 0);
    return triggers_[i];
}

void Animator::SetTrigger(std::string_view name) {
    TriggerFlag(RequireTrigger(name)) = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    TriggerFlag(RequireTrigger(name)) = 0;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    return TriggerFlag(RequireTrigger(name)) != 0;
}

std::vector<AnimatorControllerParameter> Animator::parameters() const {
    return controller_ ? controller_->parameters() : std::vector<AnimatorControllerParameter>{};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    RequireLayer(layerIndex);
    const AnimatorState& s = RequireController().states()[static_cast<std::size_t>(state_)];
    // Positive state lengths, enforced by AddState, keep this division finite.
    return {s.name, s.length, stateTime_ / s.length, s.loop, s.speed};
}

void Animator::Play(std::string_view stateName, int layerIndex, float normalizedTime) {
    RequireLayer(layerIndex);
    const AnimatorController& c = RequireController();
    const int index = c.FindState(stateName);
    if (index < 0)
        throw std::invalid_argument("controller '" + c.name + "' has no state named '" +
                                    std::string(stateName) + "'");
    // The clock is only added to afterwards, so a NaN or infinity let in here would stay until the
    // next state change. Negative times are accepted.
    if (!std::isfinite(normalizedTime)) throw std::invalid_argument("normalized time must be a number");
    state_ = index;
    stateTime_ = normalizedTime * c.states()[static_cast<std::size_t>(index)].length;
}

void Animator::OnEnable() {
    RenderWorld::Current().animators().Add(*this);
}

void Animator::OnDisable() {
    if (RenderWorld* world = RenderWorld::Find()) world->animators().Remove(*this);
}

// The caller passes the frame's time step; both the animator's and the state's speed scale it. A
// state of length 0.5 at speed 2 passes its end after 0.25 seconds.
void Animator::Advance(float dt) {
    if (!controller_) return;
    const auto& states = controller_->states();
    const AnimatorState& current = states[static_cast<std::size_t>(state_)];
    stateTime_ += dt * speed * current.speed;
    // Taken before any transition fires, so exit times are compared with the state that was
    // playing when the frame began.
    const float normalized = stateTime_ / current.length;
    // Tries one transition and reports whether it moved. A trigger transition ignores the exit
    // time, and consumes its flag only when it fires, so a trigger with no matching transition
    // stays set for later states.
    auto fire = [&](const AnimatorTransition& t) {
        if (t.trigger >= 0) {
            char& set = TriggerFlag(t.trigger);
            if (!set) return false;
            set = 0;
        } else if (normalized < t.exitTime) {
            return false;
        }
        state_ = t.to;
        // Time beyond the exit point is dropped: leaving at normalized time 1.1 still starts the
        // target at 0.
        stateTime_ = 0;
        return true;
    };
    bool moved = false;
    // A negative source means any state, including the target itself, so such a transition can
    // restart the state already playing.
    for (const auto& t : controller_->transitions())
        if (t.from < 0 && fire(t)) {
            moved = true;
            break;
        }
    // Skipped after an any-state move; otherwise the new state's own transitions could fire in the
    // same frame. The break matters for the same reason, because firing changes the state this
    // loop compares with.
    if (!moved)
        for (const auto& t : controller_->transitions())
            if (t.from == state_ && fire(t)) break;
    ApplyMotion();
}

void Animator::ApplyMotion() {
    const AnimatorState& s = controller_->states()[static_cast<std::size_t>(state_)];
    const DanceMotion& m = s.motion;
    // One cycle sways to each side once and bounces with each sway.
    const float wave = std::sin(2 * std::numbers::pi_v<float> * m.cycles * (stateTime_ / s.length));
    const Vector3 offset{0, m.bobHeight * motionAmplitude * std::abs(wave), 0};
    const Quaternion rotation = AngleAxis(m.twistDegrees * motionAmplitude * wave, kUp) *
                                AngleAxis(m.swayDegrees * motionAmplitude * wave, kForward);
    // An unchanged pose leaves the transform untouched, as when the amplitude stays 0.
    if (offset == appliedOffset_ && rotation == appliedRotation_) return;
    Transform& t = transform();
    t.SetLocalPosition(t.localPosition() - appliedOffset_ + offset);
    // The motion is the rightmost factor, so its inverse must be applied from the right first to
    // recover the rotation set by other code.
    t.SetLocalRotation(t.localRotation() * glm::inverse(appliedRotation_) * rotation);
    appliedOffset_ = offset;
    appliedRotation_ = rotation;
}

}  // namespace engine
