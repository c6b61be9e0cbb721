#pragma once
// One named state of a StateMachine of T. Names are compared by value.
#include "engine/tasks/task.h"

namespace Vantrel::Runtime::StateMachines::GenericStateMachine {

template <typename T>
class StateMachine;

template <typename T>
class IState {
public:
    virtual ~IState() = default;
    virtual T StateName() const = 0;
    // Once, when the machine that owns the state is built.
    virtual void Initialize(StateMachine<T>& stateMachine) = 0;
    // Entered; synchronous.
    virtual void ActivateState() = 0;
    // Left; the machine enters the next state only once this completes.
    virtual engine::Task<> Deactivate() = 0;
};

}  // namespace Vantrel::Runtime::StateMachines::GenericStateMachine
