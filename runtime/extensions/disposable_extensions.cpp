/*
 * Adds several disposables to a composite in the order given; an empty range adds nothing.
 */
#include "runtime/extensions/disposable_extensions.h"

namespace Vantrel::Runtime::Extensions {

void DisposableExtensions::AddRange(engine::CompositeDisposable& compositeDisposable,
                                    std::span<const engine::Disposable> disposables) {
    for (const engine::Disposable& d : disposables) compositeDisposable.Add(d);
}

void DisposableExtensions::AddRange(engine::CompositeDisposable& compositeDisposable,
                                    std::initializer_list<engine::Disposable> disposables) {
    // The span only views the list's elements, which is enough because the list outlives this
    // call. It is built from pointer and size to select the span overload.
    AddRange(compositeDisposable,
             std::span<const engine::Disposable>(disposables.begin(), disposables.size()));
}

}  // namespace Vantrel::Runtime::Extensions
