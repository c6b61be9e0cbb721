/*
 * Holds one process-wide flag that starts from the build's default and is read or overwritten
 * through static methods. The reset is also registered with the engine's static state.
 */
#include "runtime/debug_tools/development_build.h"

#include "engine/core/static_state.h"

namespace Vantrel::Runtime::DebugTools {
namespace {

#ifdef NDEBUG
constexpr bool kBuildDefault = false;
#else
constexpr bool kBuildDefault = true;
#endif

bool& Enabled() {
    // A function-local static is set up on first use, so even a call made during another file's
    // static initialisation finds the default in place.
    static bool enabled = kBuildDefault;
    return enabled;
}

const bool resetDevelopmentBuild = engine::StaticState::Register([] { DevelopmentBuild::ResetForTests(); });

}  // namespace

bool DevelopmentBuild::enabled() {
    return Enabled();
}
void DevelopmentBuild::SetEnabled(bool value) {
    Enabled() = value;
}
void DevelopmentBuild::ResetForTests() {
    Enabled() = kBuildDefault;
}

}  // namespace Vantrel::Runtime::DebugTools
