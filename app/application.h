#pragma once
// One run of the game: set-up from the options, the frame loop, and what is written at exit.
#include <atomic>

#include "app/command_line.h"

namespace app {

// Returns the process exit code.
int RunApplication(const AppOptions& options, const std::atomic<bool>* stop);

}  // namespace app
