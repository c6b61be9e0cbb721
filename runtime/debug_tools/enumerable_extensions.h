#pragma once
#include <ranges>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/log.h"
#include "runtime/debug_tools/debug_text.h"
#include "runtime/debug_tools/development_build.h"

namespace Vantrel::Runtime::DebugTools {

struct EnumerableExtensions {
    // Returns `source` unchanged; in development it also logs the elements as "[a, b, c]".
    template <std::ranges::input_range R>
    static const R& Print(const R& source) {
        Log(source);
        return source;
    }
    // A temporary comes back by value, so the result never dangles.
    template <std::ranges::input_range R>
    requires(!std::is_lvalue_reference_v<R>) static std::remove_cvref_t<R> Print(R&& source) {
        Log(source);
        return std::remove_cvref_t<R>(std::move(source));
    }

private:
    template <typename R>
    static void Log(const R& source) {
        if (!DevelopmentBuild::enabled()) return;
        std::string text = "[";
        bool first = true;
        for (const auto& element : source) {
            if (!first) text += ", ";
            first = false;
            text += DebugText(element);
        }
        engine::Log::Info("{}]", text);
    }
};

}  // namespace Vantrel::Runtime::DebugTools
