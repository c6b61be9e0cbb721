#pragma once
// The state machine an Animator runs, shared by every animator that uses it: one layer of
// named states, trigger parameters, and transitions. A transition fires on its trigger (and
// consumes it) or, with no trigger, when the state's normalized time reaches its exit time.
// Transitions are instant. Each state also names the procedural dance motion it shows.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How an animated object moves while a state plays, over one oscillation per
// 1/cycles of the state's length. Offsets are added to the object's own local pose.
struct DanceMotion {
    float bobHeight = 0;     // units up, as a bounce (|sin|)
    float swayDegrees = 0;   // roll about the local forward axis
    float twistDegrees = 0;  // turn about the local up axis
    float cycles = 1;        // oscillations per state length
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds at speed 1
    bool loop = true;
    float speed = 1;
    DanceMotion motion;
};

enum class AnimatorControllerParameterType { Trigger };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Trigger;
};

struct AnimatorTransition {
    int from = -1;  // state index; −1 for any state
    int to = 0;
    int trigger = -1;    // parameter index; −1: at exit time
    float exitTime = 1;  // normalized time, for transitions without a trigger
};

class AnimatorController {
public:
    explicit AnimatorController(std::string controllerName) : name(std::move(controllerName)) {}

    std::string name;

    // The first state added is the default. std::invalid_argument for a duplicate name or
    // a length that is not positive.
    AnimatorState& AddState(std::string stateName, float length, bool loop = true, DanceMotion motion = {});
    void AddTrigger(std::string triggerName);
    // `from` empty means any state. Unknown names are std::invalid_argument.
    void AddTransition(std::string_view from, std::string_view to, std::string_view trigger);
    void AddExitTransition(std::string_view from, std::string_view to, float exitTime = 1);
    void SetDefaultState(std::string_view stateName);

    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }
    // −1 when there is none.
    int FindState(std::string_view stateName) const;
    int FindParameter(std::string_view parameterName) const;

private:
    int RequireState(std::string_view stateName) const;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = 0;
};

}  // namespace engine
