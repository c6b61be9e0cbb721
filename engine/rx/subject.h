#pragma once
// A stream that its owner pushes values into. Subjects are how engine sources (per-object
// frame streams, trigger and contact streams, the message broker) deliver:
//
//     Subject<Collider&> enter;                       // member of the source
//     { DeliveryScope scope(this); enter.OnNext(other); }  // name the object in errors
//     Observable<Collider&> OnEnter() { return enter.AsObservable(); }
//
// After OnCompleted or OnError nothing more is delivered, and later subscribers hear the
// end at once. A copy of a Subject is a new, empty subject (components are copied when
// objects are instantiated, and the copy must not take over the original's subscribers);
// moving one carries its subscribers along. Destroying a subject lets its subscribers go
// silently. Nothing is allocated until the first subscription.
#include <concepts>
#include <exception>
#include <memory>
#include <utility>

#include "engine/rx/disposable.h"
#include "engine/rx/observable.h"
#include "engine/rx/subject_core.h"

namespace engine {

template <typename T>
class Subject {
public:
    Subject() = default;
    Subject(const Subject&) {}
    // Like engine::Event: assigning keeps this subject's own subscribers.
    Subject& operator=(const Subject&) { return *this; }
    Subject(Subject&& other) noexcept : core_(std::move(other.core_)) {}
    Subject& operator=(Subject&& other) noexcept {
        if (this != &other) {
            Reset();
            core_ = std::move(other.core_);
        }
        return *this;
    }
    ~Subject() { Reset(); }

    void OnNext(const T& value) {
        if (core_) core_->OnNext(value);
    }
    // For an owner that outlives every delivery of this subject (the message bus's channels
    // live as long as the bus): skips holding the shared state for the delivery.
    void OnNextFromOwner(const T& value) {
        if (core_) core_->OnNextHeld(value);
    }
    void OnError(std::exception_ptr error) { core().OnError(std::move(error)); }
    template <typename E>
    requires std::derived_from<E, std::exception>
    void OnError(const E& error) { OnError(std::make_exception_ptr(error)); }
    void OnCompleted() { core().OnCompleted(); }

    bool hasObservers() const { return core_ && core_->hasObservers(); }
    bool isStopped() const { return core_ && core_->stopped(); }

    // A handle that outlives the subject safely: subscribing after the subject is gone
    // completes at once.
    Observable<T> AsObservable() { return Observable<T>(corePtr()); }
    operator Observable<T>() { return AsObservable(); }

    template <typename... Handlers>
    Disposable Subscribe(Handlers&&... handlers) {
        return AsObservable().Subscribe(std::forward<Handlers>(handlers)...);
    }

private:
    detail::SubjectCore<T>& core() { return *corePtr(); }
    const std::shared_ptr<detail::SubjectCore<T>>& corePtr() {
        if (!core_) core_ = std::make_shared<detail::SubjectCore<T>>();
        return core_;
    }
    void Reset() {
        if (core_) core_->Drop();
        core_.reset();
    }

    std::shared_ptr<detail::SubjectCore<T>> core_;
};

}  // namespace engine
