/*
 * Builds the state machine as three append-only lists in which transitions refer to states and
 * triggers by position. Names are resolved to indexes when a transition is added, so states and
 * triggers must be added before the transitions that use them. Nothing is removed or reordered,
 * which keeps those indexes and the ones held by animators valid. Bad input throws before the
 * lists change.
 */
#include "engine/render/animator_controller.h"

#include <cmath>
#include <stdexcept>

namespace engine {

// The returned reference lets the caller adjust the new state, for example its speed, which starts
// at 1. It points into a vector, so adding another state may invalidate it.
AnimatorState& AnimatorController::AddState(std::string stateName, float length, bool loop,
                                            DanceMotion motion) {
    if (stateName.empty()) throw std::invalid_argument("controller '" + name + "': a state needs a name");
    if (FindState(stateName) >= 0)
        throw std::invalid_argument("controller '" + name + "' has a state named '" + stateName +
                                    "' already");
    // Written as a negated comparison so that NaN is refused as well. Animators divide by this
    // length.
    if (!(length > 0) || !std::isfinite(length))
        throw std::invalid_argument("controller '" + name + "': state '" + stateName +
                                    "' needs a positive length (got " + std::to_string(length) + ")");
    states_.push_back({std::move(stateName), length, loop, 1.f, motion});
    return states_.back();
}

void AnimatorController::AddTrigger(std::string triggerName) {
    if (triggerName.empty()) throw std::invalid_argument("controller '" + name + "': a trigger needs a name");
    if (FindParameter(triggerName) >= 0)
        throw std::invalid_argument("controller '" + name + "' has a parameter named '" + triggerName +
                                    "' already");
    parameters_.push_back({std::move(triggerName), AnimatorControllerParameterType::Trigger});
}

int AnimatorController::RequireState(std::string_view stateName) const {
    const int index = FindState(stateName);
    if (index < 0)
        throw std::invalid_argument("controller '" + name + "' has no state named '" +
                                    std::string(stateName) + "'");
    return index;
}

// An empty source is stored as -1, but the target must be named. An empty trigger is refused too,
// because AddTrigger admits no empty name.
void AnimatorController::AddTransition(std::string_view from, std::string_view to, std::string_view trigger) {
    const int fromIndex = from.empty() ? -1 : RequireState(from);
    const int toIndex = RequireState(to);
    const int triggerIndex = FindParameter(trigger);
    if (triggerIndex < 0)
        throw std::invalid_argument("controller '" + name + "' has no trigger named '" +
                                    std::string(trigger) + "'");
    transitions_.push_back({fromIndex, toIndex, triggerIndex, 1.f});
}

// Unlike AddTransition, this needs a named source. Exit times above 1 are allowed: 2 leaves a
// state after two full passes.
void AnimatorController::AddExitTransition(std::string_view from, std::string_view to, float exitTime) {
    if (!(exitTime >= 0) || !std::isfinite(exitTime))
        throw std::invalid_argument("controller '" + name + "': exit time must not be negative");
    transitions_.push_back({RequireState(from), RequireState(to), -1, exitTime});
}

void AnimatorController::SetDefaultState(std::string_view stateName) {
    defaultState_ = RequireState(stateName);
}

// A linear search whose result is the position in the list, the same number that transitions and
// animators store.
int AnimatorController::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
