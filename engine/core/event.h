#pragma once
// A multicast event: starts with no handlers, is safe to raise empty, and handlers may be
// added or removed while it is being raised (additions wait for the next raise).
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using EventHandlerId = std::uint64_t;

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // Handlers belong to the object that added them, never to a copy of the owner.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    EventHandlerId Add(Handler handler) {
        const EventHandlerId id = ++nextId_;
        handlers_.push_back({id, std::make_shared<Handler>(std::move(handler)), true});
        return id;
    }
    EventHandlerId operator+=(Handler handler) { return Add(std::move(handler)); }

    void Remove(EventHandlerId id) {
        for (auto& h : handlers_)
            if (h.id == id) h.live = false;
        if (raising_ == 0) Compact();
    }
    void operator-=(EventHandlerId id) { Remove(id); }
    void Clear() {
        for (auto& h : handlers_) h.live = false;
        if (raising_ == 0) Compact();
    }

    void Raise(Args... args) {
        ++raising_;
        struct Done {
            Event* e;
            ~Done() {
                if (--e->raising_ == 0) e->Compact();
            }
        } done{this};
        const std::size_t n = handlers_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!handlers_[i].live) continue;
            // Copy: the handler may remove itself, and additions may reallocate the list.
            std::shared_ptr<Handler> h = handlers_[i].handler;
            (*h)(args...);
        }
    }
    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

    // Expires when this event is destroyed, so whoever added a handler can tell whether it
    // may still remove it.
    std::weak_ptr<void> lifetime() const {
        if (!lifetime_) lifetime_ = std::make_shared<char>();
        return lifetime_;
    }

    std::size_t handlerCount() const {
        std::size_t n = 0;
        for (auto& h : handlers_) n += h.live;
        return n;
    }

private:
    struct Entry {
        EventHandlerId id;
        std::shared_ptr<Handler> handler;
        bool live;
    };
    void Compact() {
        std::erase_if(handlers_, [](const Entry& e) { return !e.live; });
    }
    std::vector<Entry> handlers_;
    EventHandlerId nextId_ = 0;
    int raising_ = 0;
    mutable std::shared_ptr<char> lifetime_;  // made on first request; copies get their own
};

}  // namespace engine
