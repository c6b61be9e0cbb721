#pragma once
// Activates one of an ordered list of named states at a time; a switch waits for the old
// state's asynchronous exit before the new one is entered. Switches run detached: their errors
// (an unknown name, a failing exit) go to the log, never to the caller. They are neither queued
// nor guarded: a second request during a pending exit leaves the same state once more, and the
// last entry wins. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/tasks/task.h"
#include "runtime/state_machines/exceptions/state_not_found_exceptions.h"
#include "runtime/state_machines/generic_state_machine/i_state.h"

namespace Vantrel::Runtime::StateMachines::GenericStateMachine {

template <typename T>
class StateMachine {
public:
    using StatePtr = std::shared_ptr<IState<T>>;

    // Initializes every state in list order, then enters `startingState` without leaving
    // anything. StateNotFoundExceptions when the name is not in the list (an empty one too).
    StateMachine(std::vector<StatePtr> availableStates, T startingState)
        : currentState(startingState), _availableStates(std::move(availableStates)) {
        for (const StatePtr& state : _availableStates) state->Initialize(*this);
        ActivateState(startingState);
    }
    // States hold on to their machine: it stays where it was built.
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    T CurrentState() const { return currentState; }

    // Returns at once; with an exit that completes at once, the new state is already entered.
    // The active state's own name does nothing, not even an exit.
    void SetStateAsync(T newState) {
        TransitionAsync(this, _alive, _currentlyActiveState, std::move(newState)).Forget();
    }

    // The last state does not lead back to the first.
    void SetNextStateAsync() {
        for (std::size_t i = 0; i < _availableStates.size(); ++i) {
            if (_availableStates[i] != _currentlyActiveState) continue;
            if (i + 1 < _availableStates.size()) SetStateAsync(_availableStates[i + 1]->StateName());
            return;
        }
    }

    void PrintAvailableStates() const {
        for (const StatePtr& state : _availableStates) engine::Log::Info("{}", NameText(state->StateName()));
    }

private:
    void ActivateState(const T& newState) {
        for (const StatePtr& state : _availableStates) {
            if (!(state->StateName() == newState)) continue;
            _currentlyActiveState = state;
            state->ActivateState();
            currentState = state->StateName();
            return;
        }
        throw Exceptions::StateNotFoundExceptions();
    }

    // Static, with the machine's life flag: a machine destroyed during a pending exit is not
    // touched when the exit completes.
    static engine::Task<> TransitionAsync(StateMachine* self, std::weak_ptr<bool> alive, StatePtr activeState,
                                          T newState) {
        if (activeState->StateName() == newState) co_return;
        co_await activeState->Deactivate();
        if (alive.expired()) co_return;
        self->ActivateState(newState);
    }

    // Texts as they are; enumerations through a ToString found next to them, else their number.
    static std::string NameText(const T& name) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>)
            return std::string(std::string_view(name));
        else if constexpr (requires { ToString(name); })
            return std::string(ToString(name));
        else if constexpr (std::is_enum_v<T>)
            return std::to_string(static_cast<long long>(name));
        else
            return fmt::format("{}", name);
    }

    T currentState;
    std::vector<StatePtr> _availableStates;
    StatePtr _currentlyActiveState;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Vantrel::Runtime::StateMachines::GenericStateMachine
