#pragma once
// One sample of what a long run watches for leaks: the process's resident memory and the
// live counts of the engine's objects and of the records the systems keep per object or
// handle. Systems not made yet count zero (sampling makes none).
#include <cstddef>

namespace engine {

class Engine;

struct StatisticsSample {
    std::size_t residentBytes = 0;  // 0 where the platform does not say
    std::size_t objects = 0;        // game objects and components of the active and persistent scenes
    std::size_t controlBlocks = 0;  // Ref control blocks, process-wide (engine_statistics.h)
    std::size_t disposables = 0;    // subscription chains and timers not yet destroyed, process-wide
    std::size_t tasks = 0;          // suspended routines
    std::size_t tweens = 0;
    std::size_t intervalTimers = 0;
    std::size_t colliders = 0;
    std::size_t bodies = 0;
    std::size_t renderers = 0;
    std::size_t particleSystems = 0;
    std::size_t animators = 0;
    std::size_t virtualCameras = 0;  // active ones
};

StatisticsSample SampleStatistics(Engine& engine);

// The process's resident set in bytes; 0 where it cannot be read.
std::size_t ResidentMemoryBytes();

}  // namespace engine
