#pragma once
// The shared state of a Subject: its observers in subscription order, and whether it has
// ended. Safe against changes during delivery: an observer added while a value is being
// delivered does not get that value, and one removed gets nothing further, not even later
// in the same delivery. Removed entries are only erased once no delivery is running, so
// delivering never frees or allocates.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "engine/rx/disposable.h"
#include "engine/rx/observable_source.h"
#include "engine/rx/observer.h"
#include "engine/rx/subscription.h"

namespace engine::detail {

template <typename T>
class SubjectCore final : public ObservableSource<T>, public std::enable_shared_from_this<SubjectCore<T>> {
public:
    Disposable Subscribe(const std::shared_ptr<Observer<T>>& observer,
                         const std::shared_ptr<Subscription>& chain) override {
        if (stopped_) {
            // Late subscribers to an ended subject hear how it ended, at once.
            if (error_)
                observer->OnError(error_);
            else
                observer->OnCompleted();
            return {};
        }
        const std::uint64_t id = ++nextId_;
        entries_.push_back({id, observer, chain, true});
        return Disposable(std::make_shared<Removal>(this->weak_from_this(), id));
    }

    void OnNext(const T& value) {
        // Held for the delivery: a receiver may drop the last handle to this subject.
        const auto keep = this->shared_from_this();
        OnNextHeld(value);
    }

    // For a caller that itself keeps the core alive across the delivery.
    void OnNextHeld(const T& value) {
        if (stopped_) return;
        Delivery delivery(*this);
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Index, not iterator or reference: an observer may subscribe and grow the list.
            if (!entries_[i].live) continue;
            Observer<T>* observer = entries_[i].observer.get();
            observer->OnNext(value);
            if (stopped_) break;
        }
    }

    void OnError(std::exception_ptr error) {
        if (stopped_) return;
        stopped_ = true;
        error_ = error;
        Terminate([&](Observer<T>& o) { o.OnError(error); });
    }

    void OnCompleted() {
        if (stopped_) return;
        stopped_ = true;
        Terminate([](Observer<T>& o) { o.OnCompleted(); });
    }

    // The subject itself is gone: its subscriptions end without a completion, and anyone
    // who subscribes through a stream handle that outlived it is told it completed.
    void Drop() {
        stopped_ = true;
        std::vector<std::shared_ptr<Subscription>> ended;
        for (auto& e : entries_)
            if (e.live) {
                e.live = false;
                if (e.chain) ended.push_back(e.chain);
            }
        if (depth_ == 0) {
            std::vector<Entry> doomed;
            doomed.swap(entries_);
        }
        for (auto& chain : ended) chain->Dispose();
    }

    bool stopped() const { return stopped_; }
    bool hasObservers() const {
        if (stopped_) return false;
        return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.live; });
    }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Observer<T>> observer;
        std::shared_ptr<Subscription> chain;  // ended with the subject if it goes first
        bool live;
    };

    // Keeps the entries in place while game code runs inside a delivery.
    class Delivery {
    public:
        explicit Delivery(SubjectCore& core) : core_(core) { ++core_.depth_; }
        ~Delivery() {
            if (--core_.depth_ == 0) core_.Compact();
        }
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;

    private:
        SubjectCore& core_;
    };

    class Removal final : public DisposableCore {
    public:
        Removal(std::weak_ptr<SubjectCore> core, std::uint64_t id) : core_(std::move(core)), id_(id) {}

    private:
        void DisposeCore() override {
            if (auto core = core_.lock()) core->Remove(id_);
        }
        std::weak_ptr<SubjectCore> core_;
        std::uint64_t id_;
    };

    template <typename F>
    void Terminate(F&& deliver) {
        const auto keep = this->shared_from_this();
        Delivery delivery(*this);
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!entries_[i].live) continue;
            entries_[i].live = false;
            deliver(*entries_[i].observer);
        }
    }

    void Remove(std::uint64_t id) {
        // Ids grow with each subscription and erasing keeps order, so the list is sorted.
        auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                                   [](const Entry& e, std::uint64_t wanted) { return e.id < wanted; });
        if (it == entries_.end() || it->id != id) return;
        it->live = false;
        if (depth_ == 0) {
            // Destroyed after the list is settled: an observer's destructor may end another
            // subscription to this subject.
            auto doomedObserver = std::move(it->observer);
            auto doomedChain = std::move(it->chain);
            entries_.erase(it);
        }
    }

    void Compact() {
        std::size_t deadCount = 0;
        for (auto& e : entries_) deadCount += !e.live;
        if (deadCount == 0) return;
        // The dead are destroyed after they leave the list, from a list kept for its storage
        // by all subjects of the type (taken out meanwhile: a destructor may compact again).
        thread_local std::vector<Entry> kept;
        std::vector<Entry> doomed = std::move(kept);
        doomed.reserve(deadCount);
        for (auto& e : entries_)
            if (!e.live) doomed.push_back(std::move(e));
        std::erase_if(entries_, [](const Entry& e) { return !e.live; });
        doomed.clear();
        if (doomed.capacity() > kept.capacity()) kept = std::move(doomed);
    }

    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 0;
    int depth_ = 0;
    bool stopped_ = false;
    std::exception_ptr error_;
};

}  // namespace engine::detail
