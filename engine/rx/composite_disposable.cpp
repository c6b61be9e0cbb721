#include "engine/rx/composite_disposable.h"

#include <algorithm>
#include <utility>

namespace engine {

CompositeDisposable::CompositeDisposable(CompositeDisposable&& other) noexcept
    : items_(std::move(other.items_)), pruneAt_(other.pruneAt_), disposed_(other.disposed_) {
    other.items_.clear();
}

CompositeDisposable& CompositeDisposable::operator=(CompositeDisposable&& other) noexcept {
    if (this != &other) {
        Clear();
        items_ = std::move(other.items_);
        other.items_.clear();
        pruneAt_ = other.pruneAt_;
        disposed_ = other.disposed_;
    }
    return *this;
}

CompositeDisposable::~CompositeDisposable() {
    Dispose();
}

void CompositeDisposable::Add(Disposable disposable) {
    if (disposable.isDisposed()) return;
    if (disposed_) {
        disposable.Dispose();
        return;
    }
    // Subscriptions that ended by themselves (Take, First) are dropped now and then, so a
    // long-lived group does not grow without bound.
    if (items_.size() >= pruneAt_) {
        std::erase_if(items_, [](const Disposable& d) { return d.isDisposed(); });
        pruneAt_ = std::max<std::size_t>(16, items_.size() * 2);
    }
    items_.push_back(std::move(disposable));
}

void CompositeDisposable::Clear() {
    // Disposing may add to or clear this group again (a completion handler that clears
    // the group it belongs to); work on what was held when the call began.
    std::vector<Disposable> held;
    held.swap(items_);
    for (auto& d : held) d.Dispose();
}

void CompositeDisposable::Dispose() {
    disposed_ = true;
    Clear();
}

std::size_t CompositeDisposable::count() const {
    return static_cast<std::size_t>(
        std::count_if(items_.begin(), items_.end(), [](const Disposable& d) { return !d.isDisposed(); }));
}

}  // namespace engine
