#pragma once
// An engine set up for a level of the content as the game sets one up, at 540x960.
#include <string>

#include "engine/content/content_project.h"
#include "engine/core/engine.h"

namespace orbdance_bench {

// The project's layer names, physics step, camera blend and build list, seed 7, and
// preferences saved to `preferencesFile` in the temporary directory: the first grab's save is
// part of a level's frames, as a data directory's is.
void PrepareLevelEngine(engine::Engine& engine, const engine::content::ContentProject& project,
                        const std::string& preferencesFile);

}  // namespace orbdance_bench
