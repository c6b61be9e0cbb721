#pragma once
// One whole headless level in process, as `orbdance --headless --autoplay --levels 1 --seed 11
// --screen 540x960` plays it: a fresh engine (and the game's static state reset), the boot
// scene, the first level loaded by the level service, the demo player through to the next
// scene. Preferences in memory, read-only.
#include <functional>

#include "engine/content/content_project.h"
#include "engine/core/engine.h"

namespace orbdance_bench {

struct AutoplayLevelRun {
    double gameSeconds = 0;  // unscaled
    double wallSeconds = 0;  // from the start to the level's end, the teardown left out
    long long frames = 0;
    bool finished = false;
};

// `ready` runs once the engine is made, before the boot scene loads.
AutoplayLevelRun PlayAutoplayLevel(const engine::content::ContentProject& project,
                                   const std::function<void(engine::Engine&)>& ready = {});

}  // namespace orbdance_bench
