#pragma once
// Process-wide state of game classes (static fields that outlive scenes) registers a reset
// here, so one test process can run many independent scenarios.
#include <functional>

namespace engine {

class StaticState {
public:
    // Returns true so that it can initialise a static: `static const bool r = StaticState::Register(...)`.
    static bool Register(std::function<void()> reset);
    static void ResetAll();
};

}  // namespace engine
