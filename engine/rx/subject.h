#pragma once
// A stream that code pushes into: OnNext delivers to every current subscriber in
// subscription order, synchronously.
//
// Delivery rules that make re-entrant code predictable:
//  - a subscriber added during a delivery does not receive the value being delivered;
//  - a subscriber disposed during a delivery receives nothing further, not even later in
//    that same delivery;
//  - a value pushed from inside a subscriber is delivered in full before the outer push
//    goes on to the next subscriber.
// After OnCompleted or OnError, late subscribers get that end at once.
#include <concepts>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "engine/rx/delivery_context.h"
#include "engine/rx/observable.h"
#include "engine/rx/observer.h"
#include "engine/rx/subscription.h"

namespace engine {

namespace detail {

template <typename T>
class SubjectCore final : public Observer<T>, public std::enable_shared_from_this<SubjectCore<T>> {
public:
    void OnNext(const T& value) override {
        if (stopped_) return;
        const auto keep = this->shared_from_this();
        Delivering delivering(*this);
        // Subscribers added from here on are past `n`; entries only go away once no
        // delivery is running, so the observer we call stays alive through its call.
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!entries_[i].live) continue;
            Observer<T>* observer = entries_[i].observer.get();
            GuardedCall("subscriber", [&] { observer->OnNext(value); });
        }
    }

    void OnError(std::exception_ptr error) override {
        if (stopped_) return;
        stopped_ = true;
        error_ = error;
        Terminate([&](Observer<T>& observer) { observer.OnError(error); });
    }

    void OnCompleted() override {
        if (stopped_) return;
        stopped_ = true;
        Terminate([](Observer<T>& observer) { observer.OnCompleted(); });
    }

    void Subscribe(const std::shared_ptr<Observer<T>>& observer, const std::shared_ptr<Subscription>& subscription) {
        if (subscription->isDisposed()) return;
        if (stopped_) {
            if (!detached_) {
                if (error_)
                    observer->OnError(error_);
                else
                    observer->OnCompleted();
            }
            subscription->Dispose();
            return;
        }
        const std::uint64_t id = ++nextId_;
        entries_.push_back({observer, subscription, id, true});
        subscription->SetDetach([weak = this->weak_from_this(), id] {
            if (auto core = weak.lock()) core->Remove(id);
        });
    }

    bool hasObservers() const {
        for (auto& e : entries_)
            if (e.live) return true;
        return false;
    }
    bool isStopped() const { return stopped_; }

    // The subject itself is gone: subscriptions end without a completion.
    void DetachAll() {
        stopped_ = true;
        detached_ = true;
        EndAll();
    }

private:
    struct Entry {
        std::shared_ptr<Observer<T>> observer;
        std::shared_ptr<Subscription> subscription;
        std::uint64_t id;
        bool live;
    };

    struct Delivering {
        explicit Delivering(SubjectCore& c) : core(c) { ++core.depth_; }
        ~Delivering() {
            if (--core.depth_ == 0 && core.dirty_) core.Compact();
        }
        Delivering(const Delivering&) = delete;
        Delivering& operator=(const Delivering&) = delete;
        SubjectCore& core;
    };

    template <typename F>
    void Terminate(F deliver) {
        const auto keep = this->shared_from_this();
        {
            Delivering delivering(*this);
            const std::size_t n = entries_.size();
            for (std::size_t i = 0; i < n; ++i) {
                if (!entries_[i].live) continue;
                Observer<T>* observer = entries_[i].observer.get();
                GuardedCall("subscriber", [&] { deliver(*observer); });
            }
        }
        EndAll();
    }

    void EndAll() {
        std::vector<std::shared_ptr<Subscription>> ended;
        for (auto& e : entries_)
            if (e.live) {
                e.live = false;
                ended.push_back(e.subscription);
            }
        Changed();
        for (auto& s : ended) s->Dispose();
    }

    void Remove(std::uint64_t id) {
        for (auto& e : entries_)
            if (e.id == id) {
                e.live = false;
                break;
            }
        Changed();
    }

    void Changed() {
        if (depth_ == 0)
            Compact();
        else
            dirty_ = true;
    }

    void Compact() {
        // Releasing a chain runs destructors of game code's captures, which may dispose
        // other subscriptions of this subject: release first (they only mark entries while
        // depth_ is raised), erase afterwards.
        ++depth_;
        do {
            dirty_ = false;
            for (std::size_t i = 0; i < entries_.size(); ++i)
                if (!entries_[i].live && entries_[i].observer) {
                    auto doomed = std::move(entries_[i].observer);
                    entries_[i].subscription.reset();
                    doomed.reset();
                }
        } while (dirty_);
        --depth_;
        std::erase_if(entries_, [](const Entry& e) { return !e.live; });
    }

    std::vector<Entry> entries_;
    std::exception_ptr error_;
    std::uint64_t nextId_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
    bool stopped_ = false;
    bool detached_ = false;
};

}  // namespace detail

template <typename T>
class Subject {
public:
    Subject() : core_(std::make_shared<detail::SubjectCore<T>>()) {}
    // A copy (or a move) starts with no subscribers: they belong to the original, as
    // handlers do for events.
    Subject(const Subject&) : Subject() {}
    Subject& operator=(const Subject&) { return *this; }
    // Subscriptions end (without a completion) when the subject goes.
    ~Subject() { core_->DetachAll(); }

    void OnNext(const T& value) const { core_->OnNext(value); }
    void OnError(std::exception_ptr error) const { core_->OnError(error); }
    template <typename E>
        requires std::derived_from<E, std::exception>
    void OnError(const E& error) const {
        core_->OnError(std::make_exception_ptr(error));
    }
    void OnCompleted() const { core_->OnCompleted(); }

    bool hasObservers() const { return core_->hasObservers(); }
    bool isStopped() const { return core_->isStopped(); }

    Observable<T> AsObservable() const {
        return Observable<T>::Create(
            [core = core_](const std::shared_ptr<Observer<T>>& observer, const std::shared_ptr<Subscription>& subscription) {
                core->Subscribe(observer, subscription);
            });
    }
    // The pushing side as an observer (it keeps the subject's state alive).
    std::shared_ptr<Observer<T>> AsObserver() const { return core_; }

private:
    std::shared_ptr<detail::SubjectCore<T>> core_;
};

}  // namespace engine
