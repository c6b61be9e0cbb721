#pragma once

namespace engine {

// In sanitizer builds, keeps the system's OpenGL libraries loaded for the whole process and
// tells the leak checker about the driver's own one-time allocations, which Mesa never
// frees. Unloaded, those allocations would show as leaks from "unknown module" and could not
// be told apart from ours. Does nothing in other builds.
void PrepareGraphicsForSanitizers();

}  // namespace engine
