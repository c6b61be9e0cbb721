#include "engine/rx/disposable.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/rx/composite_disposable.h"

namespace engine {

void DisposableCore::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    DisposeCore();
    auto actions = std::move(whenDisposed_);
    whenDisposed_.clear();
    for (auto& action : actions) action();
}

void DisposableCore::WhenDisposed(std::function<void()> action) {
    if (disposed_)
        action();
    else
        whenDisposed_.push_back(std::move(action));
}

namespace {

class ActionDisposable final : public DisposableCore {
public:
    explicit ActionDisposable(std::function<void()> action) : action_(std::move(action)) {}

private:
    void DisposeCore() override {
        auto action = std::move(action_);
        action_ = nullptr;
        if (action) Guarded("a disposable", "dispose action", action);
    }
    std::function<void()> action_;
};

}  // namespace

Disposable Disposable::Create(std::function<void()> onDispose) {
    return Disposable(std::make_shared<ActionDisposable>(std::move(onDispose)));
}

void Disposable::Dispose() const {
    // Keep the core alive through its own dispose, even if that drops the last other handle.
    if (auto core = core_) core->Dispose();
}

Disposable Disposable::AddTo(GameObject& owner) const {
    if (isDisposed()) return *this;
    if (!owner.alive()) {
        Dispose();
        return *this;
    }
    const auto id = owner.AddDestroyCallback([self = *this] { self.Dispose(); });
    // Ended early: let the object forget the callback, so short-lived subscriptions on a
    // long-lived object do not pile up.
    core_->WhenDisposed([object = Ref<GameObject>(owner), id] {
        if (object) object->RemoveDestroyCallback(id);
    });
    return *this;
}

Disposable Disposable::AddTo(Component& owner) const {
    return AddTo(owner.gameObject());
}

Disposable Disposable::AddTo(CompositeDisposable& group) const {
    group.Add(*this);
    return *this;
}

}  // namespace engine
