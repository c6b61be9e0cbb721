#pragma once
// Process-wide state of game classes (static fields that outlive scenes) registers a reset
// here, so one test process can run many independent scenarios. Resets are registered
// explicitly, once, by the module's registration function, never from static initialisers.
#include <functional>

namespace engine {

class StaticState {
public:
    static void Register(std::function<void()> reset);
    static void ResetAll();
};

}  // namespace engine
