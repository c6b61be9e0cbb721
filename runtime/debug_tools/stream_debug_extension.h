#pragma once
// Logs what a stream does, for debugging a chain. Lines name the sequence:
//   "Sequence <name> value: 5", "Sequence <name> completed",
//   "Sequence <name> completed with exception: <message>" (an error line),
// with no name (and no extra space) when the name is empty. Errors and completion are only
// logged: the subscriber never sees the stream end.
#include <concepts>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/rx/observable.h"
#include "runtime/debug_tools/debug_text.h"

namespace Vantrel::Runtime::DebugTools {

struct StreamDebugExtension {
    template <typename T>
    static engine::Observable<T> Print(engine::Observable<T> source, std::string name = "") {
        std::string prefix = name.empty() ? std::string() : name + " ";
        return engine::Observable<T>::Create([source = std::move(source), prefix = std::move(prefix)](
                                                 const std::shared_ptr<engine::Observer<T>>& observer) {
            return source.Subscribe(
                [observer, prefix](const T& value) {
                    engine::Log::Info("Sequence {}value: {}", prefix, DebugText(value));
                    observer->OnNext(value);
                },
                [prefix](std::exception_ptr error) {
                    engine::Log::Error("Sequence {}completed with exception: {}", prefix, ErrorText(error));
                },
                [prefix] { engine::Log::Info("Sequence {}completed", prefix); });
        });
    }

    // The logging stream when `condition` holds, otherwise `source` itself. The flag must be
    // a bool, so that Print(source, "name") never reads a text as the condition.
    template <typename T, typename B>
    requires std::same_as<B, bool>
    static engine::Observable<T> Print(engine::Observable<T> source, B condition, std::string name = "") {
        return condition ? Print(std::move(source), std::move(name)) : source;
    }
};

}  // namespace Vantrel::Runtime::DebugTools
