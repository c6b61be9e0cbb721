/*
 * Runs state machines whose states write each step into a shared journal, and compares that
 * journal and the current state with what is expected. Construction initializes the listed states
 * and enters the starting one. A switch calls the old state's Deactivate, waits for it, and only
 * then looks up and enters the new state, so a slow exit keeps the old name current. The switch is
 * detached from its caller: its errors end up in the log, and tests advance game time or frames to
 * see the outcome.
 */
#include "runtime/state_machines/generic_state_machine/state_machine.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tasks/frame_wait.h"
#include "runtime/state_machines/exceptions/no_states_added_exception.h"
#include "runtime/state_machines/exceptions/state_not_found_exceptions.h"
#include "support/engine_fixture.h"

using namespace Vantrel::Runtime::StateMachines;
using GenericStateMachine::IState;
using GenericStateMachine::StateMachine;

namespace {

using MachineJournal = std::vector<std::string>;

// Writes what happens to it; its exit waits `exitMilliseconds` of game time (0: at once).
class MachineRecordingState final : public IState<std::string> {
public:
    // The tag is what the journal shows, so two states sharing a name can be told apart; when it
    // is empty the name is used.
    MachineRecordingState(std::string name, MachineJournal& journal, int exitMilliseconds = 0,
                          std::string tag = "")
        : name_(std::move(name)),
          tag_(tag.empty() ? name_ : std::move(tag)),
          journal_(journal),
          exitMilliseconds_(exitMilliseconds) {}
    std::string StateName() const override { return name_; }
    void Initialize(StateMachine<std::string>& machine) override {
        machine_ = &machine;
        journal_.push_back("init " + tag_);
    }
    void ActivateState() override { journal_.push_back("enter " + tag_); }
    // "exit" is written before the wait and "left" after it, so the journal shows whether an exit
    // ran to its end. With no wait the task completes without suspending, and the switch can
    // finish inside the call that asked for it.
    engine::Task<> Deactivate() override {
        journal_.push_back("exit " + tag_);
        if (failExit) throw std::runtime_error("exit failed");
        if (exitMilliseconds_ > 0) co_await engine::Delay(exitMilliseconds_);
        journal_.push_back("left " + tag_);
    }

    // Not owned; it only lets a test check which machine called Initialize.
    StateMachine<std::string>* machine_ = nullptr;
    // Makes Deactivate throw before its wait, so "left" is never written.
    bool failExit = false;

private:
    // The order matters: name_ is filled first, and an empty tag falls back to it after the
    // constructor's parameter has been moved from.
    std::string name_, tag_;
    // Belongs to the fixture and must outlive the states, since a pending exit still writes here
    // after its machine is gone.
    MachineJournal& journal_;
    int exitMilliseconds_;
};

class StateMachineTest : public testing_support::EngineTest {
protected:
    StateMachineTest() {
        LoadScene([](engine::Scene&) {});
    }
    std::shared_ptr<MachineRecordingState> State(const std::string& name, int exitMilliseconds = 0,
                                                 const std::string& tag = "") {
        return std::make_shared<MachineRecordingState>(name, journal_, exitMilliseconds, tag);
    }
    std::unique_ptr<StateMachine<std::string>> Machine(
        std::vector<std::shared_ptr<MachineRecordingState>> states, const std::string& starting) {
        // A vector of derived pointers does not convert to one of interface pointers, so the
        // elements are copied. Ownership is shared, which lets a test keep a handle on a state it
        // passed in.
        std::vector<std::shared_ptr<IState<std::string>>> list(states.begin(), states.end());
        return std::make_unique<StateMachine<std::string>>(list, starting);
    }

    MachineJournal journal_;
};

TEST_F(StateMachineTest, BuildingInitializesEveryStateInOrderThenEntersTheStartingOneWithoutAnExit) {
    auto menu = State("Menu");
    auto machine = Machine({menu, State("Play"), State("Pause")}, "Play");
    EXPECT_EQ(journal_, (MachineJournal{"init Menu", "init Play", "init Pause", "enter Play"}));
    EXPECT_EQ(machine->CurrentState(), "Play");
    EXPECT_EQ(menu->machine_, machine.get());
}

TEST_F(StateMachineTest, ASwitchWaitsForTheOldStatesExitBeforeEnteringTheNewOne) {
    auto machine = Machine({State("Menu", 100), State("Play")}, "Menu");
    journal_.clear();
    machine->SetStateAsync("Play");
    EXPECT_EQ(journal_, (MachineJournal{"exit Menu"}));
    EXPECT_EQ(machine->CurrentState(), "Menu");
    // The exit takes 0.1 seconds: at 0.05 it is still pending, and the further 0.1 below carries
    // it past its end.
    Seconds(0.05);
    EXPECT_EQ(machine->CurrentState(), "Menu");
    Seconds(0.1);
    EXPECT_EQ(journal_, (MachineJournal{"exit Menu", "left Menu", "enter Play"}));
    EXPECT_EQ(machine->CurrentState(), "Play");

    // An exit that completes at once: the new state is entered before the call returns.
    machine->SetStateAsync("Menu");
    EXPECT_EQ(machine->CurrentState(), "Menu");
}

TEST_F(StateMachineTest, TheActiveNameDoesNothingAndNextStepsInListOrderStoppingAtTheLast) {
    auto machine = Machine({State("A"), State("B"), State("C")}, "A");
    journal_.clear();
    machine->SetStateAsync("A");
    EXPECT_TRUE(journal_.empty());

    machine->SetNextStateAsync();
    EXPECT_EQ(machine->CurrentState(), "B");
    machine->SetNextStateAsync();
    EXPECT_EQ(machine->CurrentState(), "C");
    journal_.clear();
    // At the last state this neither wraps round to A nor runs the exit of C.
    machine->SetNextStateAsync();
    EXPECT_EQ(machine->CurrentState(), "C");
    EXPECT_TRUE(journal_.empty());
}

TEST_F(StateMachineTest, OfTwoStatesWithOneNameOnlyTheFirstIsEverEntered) {
    auto machine = Machine({State("Twin", 0, "first"), State("Other"), State("Twin", 0, "second")}, "Twin");
    machine->SetStateAsync("Other");
    machine->SetStateAsync("Twin");
    machine->SetNextStateAsync();  // after the first twin comes Other, never the second twin
    // Both twins are initialized, but a name leads to the first match, at position 0, so the next
    // state is Other at position 1. From the second twin, at the end of the list, there would be
    // no next state.
    EXPECT_EQ(journal_, (MachineJournal{"init first", "init Other", "init second", "enter first",
                                        "exit first", "left first", "enter Other", "exit Other", "left Other",
                                        "enter first", "exit first", "left first", "enter Other"}));
}

TEST_F(StateMachineTest, AStartingNameNotInTheListIsRaisedToTheCallerAnEmptyListToo) {
    EXPECT_THROW(Machine({State("A")}, "Missing"), Exceptions::StateNotFoundExceptions);
    EXPECT_THROW(Machine({}, "A"), Exceptions::StateNotFoundExceptions);

    // Defined for a machine without states, with the usual three constructors; never raised.
    const std::exception_ptr inner = std::make_exception_ptr(std::runtime_error("inner"));
    EXPECT_NE(std::string(Exceptions::NoStatesAddedException().what()), "");
    EXPECT_EQ(std::string(Exceptions::NoStatesAddedException("none").what()), "none");
    // Two exception_ptr values are equal when they refer to the same exception object, so this
    // shows that the inner error is carried along unchanged.
    EXPECT_EQ(Exceptions::NoStatesAddedException("none", inner).InnerException(), inner);
    EXPECT_EQ(Exceptions::StateNotFoundExceptions("x", inner).InnerException(), inner);
}

TEST_F(StateMachineTest, AnUnknownNameOrAFailingExitEndsOnlyTheDetachedSwitchInTheLog) {
    auto a = State("A");
    auto machine = Machine({a, State("B")}, "A");
    journal_.clear();
    // The name is looked up only after the exit, so A has been left in full by the time the error
    // comes. It is not entered again, yet it stays the current state.
    EXPECT_NO_THROW(machine->SetStateAsync("Missing"));
    Frames(1);
    EXPECT_EQ(journal_, (MachineJournal{"exit A", "left A"}));  // already left when the error comes
    EXPECT_EQ(machine->CurrentState(), "A");
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "StateNotFoundExceptions"), 1);

    journal_.clear();
    a->failExit = true;
    EXPECT_NO_THROW(machine->SetStateAsync("B"));
    Frames(1);
    // The failed exit ends the switch before B is looked up, so there is neither a "left A" nor an
    // entry.
    EXPECT_EQ(journal_, (MachineJournal{"exit A"}));
    EXPECT_EQ(machine->CurrentState(), "A");
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "exit failed"), 1);
}

TEST_F(StateMachineTest, RequestsDuringAPendingExitEachLeaveTheSameStateAndTheLastEntryWins) {
    auto machine = Machine({State("A", 200), State("B"), State("C")}, "A");
    journal_.clear();
    machine->SetStateAsync("B");
    Seconds(0.1);
    // A is still current here, so its exit runs a second time. The first exit ends at 0.2 seconds
    // and the second at 0.3; the checks fall at 0.25 and 0.35.
    machine->SetStateAsync("C");
    Seconds(0.15);  // the first exit is over: B entered
    EXPECT_EQ(machine->CurrentState(), "B");
    Seconds(0.1);
    EXPECT_EQ(machine->CurrentState(), "C");
    // There is no "exit B": the second request had already chosen A as the state to leave, so C
    // replaces B without B being told.
    EXPECT_EQ(journal_, (MachineJournal{"exit A", "exit A", "left A", "enter B", "left A", "enter C"}));
}

TEST_F(StateMachineTest, AMachineGoneDuringAPendingExitIsNotTouchedWhenTheExitCompletes) {
    auto machine = Machine({State("A", 100), State("B")}, "A");
    machine->SetStateAsync("B");
    // The exit is pending for another 0.1 seconds. It still runs to "left A", but no entry into B
    // may follow, as that would use the destroyed machine.
    machine.reset();
    Seconds(0.2);
    EXPECT_EQ(journal_.back(), "left A");
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

enum class MachinePhase { Intro, Dance };
// C++ has no built-in text for enum values; these are the names the printed list is expected to
// show.
[[maybe_unused]] std::string_view ToString(MachinePhase phase) {
    return phase == MachinePhase::Intro ? "Intro" : "Dance";
}

// Does nothing but carry its name, enough to build a machine whose names are enum values instead
// of strings.
class MachinePhaseState final : public IState<MachinePhase> {
public:
    explicit MachinePhaseState(MachinePhase phase) : phase_(phase) {}
    MachinePhase StateName() const override { return phase_; }
    void Initialize(StateMachine<MachinePhase>&) override {}
    void ActivateState() override {}
    engine::Task<> Deactivate() override { return engine::CompletedTask(); }

private:
    MachinePhase phase_;
};

TEST_F(StateMachineTest, PrintAvailableStatesLogsEveryNameInListOrder) {
    StateMachine<MachinePhase> machine({std::make_shared<MachinePhaseState>(MachinePhase::Intro),
                                        std::make_shared<MachinePhaseState>(MachinePhase::Dance)},
                                       MachinePhase::Intro);
    // The whole list of info lines is compared below, so anything logged earlier has to go first.
    log_.Clear();
    machine.PrintAvailableStates();
    EXPECT_EQ(log_.Texts(engine::LogLevel::Info), (std::vector<std::string>{"Intro", "Dance"}));

    auto texts = Machine({State("Menu"), State("Play")}, "Menu");
    log_.Clear();
    texts->PrintAvailableStates();
    EXPECT_EQ(log_.Texts(engine::LogLevel::Info), (std::vector<std::string>{"Menu", "Play"}));
}

}  // namespace
