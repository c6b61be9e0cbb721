#pragma once
// Every call the engine makes into game code goes through here: an exception ends that
// one step, is logged as an error naming the object, and the game goes on.
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

void LogGuardedFailure(std::string_view where, std::string_view step, std::string_view what);

// Returns false if the call threw.
template <typename F>
bool Guarded(const Object* context, std::string_view step, F&& fn) noexcept {
    try {
        std::forward<F>(fn)();
        return true;
    } catch (const std::exception& e) {
        LogGuardedFailure(context ? context->DescribeForLog() : std::string("(no object)"), step, e.what());
    } catch (...) {
        LogGuardedFailure(context ? context->DescribeForLog() : std::string("(no object)"), step,
                          "unknown exception");
    }
    return false;
}

template <typename F>
bool Guarded(std::string_view where, std::string_view step, F&& fn) noexcept {
    try {
        std::forward<F>(fn)();
        return true;
    } catch (const std::exception& e) {
        LogGuardedFailure(where, step, e.what());
    } catch (...) {
        LogGuardedFailure(where, step, "unknown exception");
    }
    return false;
}

}  // namespace engine
