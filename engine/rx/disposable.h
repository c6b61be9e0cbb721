#pragma once
// A handle that ends something: a subscription, a timer, a handler. Copies share what they
// end; disposing twice, or disposing an empty handle, does nothing.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine_statistics.h"

namespace engine {

class GameObject;
class Component;
class CompositeDisposable;

// What a Disposable ends. Sources derive from it (see Subscription).
class DisposableCore {
public:
    DisposableCore() = default;
    DisposableCore(const DisposableCore&) = delete;
    DisposableCore& operator=(const DisposableCore&) = delete;
    virtual ~DisposableCore() = default;

    void Dispose();
    bool isDisposed() const { return disposed_; }
    // Runs once the core is disposed (at once if it is already); bindings use it to let go.
    void WhenDisposed(std::function<void()> action);

protected:
    virtual void DisposeCore() = 0;

private:
    bool disposed_ = false;
    std::vector<std::function<void()>> whenDisposed_;
    LiveCounted<LiveRecord::Disposable> counted_;
};

class Disposable {
public:
    // Empty: nothing to end.
    Disposable() = default;
    explicit Disposable(std::shared_ptr<DisposableCore> core) : core_(std::move(core)) {}

    static Disposable Empty() { return {}; }
    // Runs `onDispose` (guarded) the first time it is disposed.
    static Disposable Create(std::function<void()> onDispose);

    void Dispose() const;
    // True once disposed, or once what it ends has ended by itself; always true when empty.
    bool isDisposed() const { return !core_ || core_->isDisposed(); }
    bool empty() const { return core_ == nullptr; }

    // Ends when the object is destroyed (at once if it is dead already). Returns this handle.
    Disposable AddTo(GameObject& owner) const;
    // Ends with the component's object.
    Disposable AddTo(Component& owner) const;
    Disposable AddTo(CompositeDisposable& group) const;

    const std::shared_ptr<DisposableCore>& core() const { return core_; }
    friend bool operator==(const Disposable& a, const Disposable& b) { return a.core_ == b.core_; }

private:
    std::shared_ptr<DisposableCore> core_;
};

}  // namespace engine
