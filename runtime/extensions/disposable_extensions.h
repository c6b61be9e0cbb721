/*
 * Declares two ways to add several disposables to one composite group in a single call.
 */
#pragma once
#include <initializer_list>
#include <span>

#include "engine/rx/composite_disposable.h"
#include "engine/rx/disposable.h"

namespace Vantrel::Runtime::Extensions {

struct DisposableExtensions {
    // Adds each element, in order, to the group.
    static void AddRange(engine::CompositeDisposable& compositeDisposable,
                         std::span<const engine::Disposable> disposables);
    // Takes a list written in braces; its backing array ends with the call, so nothing may keep a
    // view of it.
    static void AddRange(engine::CompositeDisposable& compositeDisposable,
                         std::initializer_list<engine::Disposable> disposables);
};

}  // namespace Vantrel::Runtime::Extensions
