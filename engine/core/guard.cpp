/*
 * Logs the failures that Guarded catches as single error lines.
 */
#include "engine/core/guard.h"

namespace engine {

void LogGuardedFailure(std::string_view where, std::string_view step, std::string_view what) {
    Log::Error("{} failed on {}: {}", step, where, what);
}

}  // namespace engine
