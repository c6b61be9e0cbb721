#pragma once
// A group of disposables that end together.
//
// A copy starts empty: components are copied when objects are instantiated, and a copy must
// never end (or be ended with) the original's subscriptions. Destroying a group disposes
// what it holds, so a component's group cannot outlive the component it calls back into.
#include <cstddef>
#include <vector>

#include "engine/rx/disposable.h"

namespace engine {

class CompositeDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) {}
    CompositeDisposable& operator=(const CompositeDisposable&) { return *this; }
    CompositeDisposable(CompositeDisposable&& other) noexcept;
    CompositeDisposable& operator=(CompositeDisposable&& other) noexcept;
    ~CompositeDisposable();

    // After Dispose, anything added is disposed at once.
    void Add(Disposable disposable);
    // Disposes everything held; the group stays usable.
    void Clear();
    // Disposes everything held, now and later.
    void Dispose();

    bool isDisposed() const { return disposed_; }
    // Held disposables that have not ended yet.
    std::size_t count() const;

private:
    std::vector<Disposable> items_;
    std::size_t pruneAt_ = 16;
    bool disposed_ = false;
};

}  // namespace engine
