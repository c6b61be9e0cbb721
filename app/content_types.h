#pragma once

namespace app {

// Declares every component type that content may name (engine and game), once per process.
void RegisterContentTypes();

}  // namespace app
