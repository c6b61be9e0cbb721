/*
 * Collects reset callbacks in a list created at first use and runs them in registration order; a
 * callback registered twice runs twice.
 */
#include "engine/core/static_state.h"

#include <vector>

namespace engine {
namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

void StaticState::Register(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
}

void StaticState::ResetAll() {
    for (auto& r : Resets()) r();
}

}  // namespace engine
