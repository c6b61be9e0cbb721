#pragma once
// A multicast event: starts with no handlers, is safe to raise empty, and handlers may be
// added or removed while it is being raised (additions wait for the next raise). Copies
// start without handlers.
//
// Every handler runs in its own guard: one that throws is logged as an error and the
// handlers after it still run, so a raise never throws. The error names the handler's owner,
// else the source given to RaiseFrom.
//
// Who may add what:
// - A handler that uses an object which can go before the event (it captures `this`, a
//   component, anything of a listener) is bound to it: Add(owner, handler). Once the owner is
//   destroyed the handler is never called again and is dropped.
// - A listener that is not an Object (an engine system) keeps the EventConnection of
//   Connect(handler): destroying the connection ends the handler, and it may outlive the event.
// - Plain Add is for handlers that use nothing which can go first: plain values, the event's
//   own owner, or code that removes the handler itself before what it uses is gone (tests,
//   the rx layer's event streams, which remove theirs when disposed).
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/guard.h"
#include "engine/core/object.h"

namespace engine {

using EventHandlerId = std::uint64_t;

// Ends one handler added with Event::Connect when destroyed or disconnected. Move-only; it
// never touches the event, so it may outlive it.
class [[nodiscard]] EventConnection {
public:
    EventConnection() = default;
    EventConnection(EventConnection&& other) noexcept = default;
    EventConnection& operator=(EventConnection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            control_ = std::move(other.control_);
        }
        return *this;
    }
    EventConnection(const EventConnection&) = delete;
    EventConnection& operator=(const EventConnection&) = delete;
    ~EventConnection() { Disconnect(); }

    void Disconnect() noexcept {
        if (control_) std::exchange(control_, nullptr)->alive = false;
    }
    bool connected() const noexcept { return control_ != nullptr; }

private:
    template <typename... Args>
    friend class Event;
    explicit EventConnection(std::shared_ptr<ObjectControl> control) : control_(std::move(control)) {}
    // Stands in for an owner object: the event drops the handler once it is marked dead.
    std::shared_ptr<ObjectControl> control_;
};

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // Handlers belong to the object that added them, never to a copy of the owner.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    EventHandlerId Add(Handler handler) { return Insert(std::move(handler), nullptr); }
    EventHandlerId operator+=(Handler handler) { return Add(std::move(handler)); }
    // Called only while `owner` lives; an owner that is dead already adds nothing.
    EventHandlerId Add(const Object& owner, Handler handler) {
        if (!owner.alive()) return ++nextId_;
        return Insert(std::move(handler), owner.control());
    }
    EventConnection Connect(Handler handler) {
        auto control = std::make_shared<ObjectControl>();
        Insert(std::move(handler), control);
        return EventConnection(std::move(control));
    }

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

    // An error names the handler's owner, else "an event".
    void Raise(Args... args) { RaiseWith(nullptr, "an event", "event handler", args...); }
    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }
    // An error of a handler without an owner names `source` instead; `step` says what was raised.
    void RaiseFrom(const Object& source, std::string_view step, Args... args) {
        RaiseWith(&source, {}, step, args...);
    }
    void RaiseFrom(std::string_view source, std::string_view step, Args... args) {
        RaiseWith(nullptr, source, step, args...);
    }

    // Expires when this event is destroyed, so whoever added a handler can tell whether it
    // may still remove it.
    std::weak_ptr<void> lifetime() const {
        if (!lifetime_) lifetime_ = std::make_shared<char>();
        return lifetime_;
    }

    // Handlers that a raise now would call.
    std::size_t handlerCount() const {
        std::size_t n = 0;
        for (auto& h : handlers_) n += Callable(h);
        return n;
    }

private:
    struct Entry {
        EventHandlerId id;
        std::shared_ptr<Handler> handler;
        std::shared_ptr<ObjectControl> owner;  // null: bound to nothing
        bool live;
    };
    static bool Callable(const Entry& e) { return e.live && (!e.owner || e.owner->alive); }

    EventHandlerId Insert(Handler handler, std::shared_ptr<ObjectControl> owner) {
        // Owners that came and went without a raise do not pile up on a long-lived event.
        if (raising_ == 0) Compact();
        const EventHandlerId id = ++nextId_;
        handlers_.push_back({id, std::make_shared<Handler>(std::move(handler)), std::move(owner), true});
        return id;
    }

    void RaiseWith(const Object* source, std::string_view where, std::string_view step, Args&... args) {
        ++raising_;
        struct Done {
            Event* e;
            ~Done() {
                if (--e->raising_ == 0) e->Compact();
            }
        } done{this};
        const std::size_t n = handlers_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Entry& entry = handlers_[i];
            if (!Callable(entry)) {
                entry.live = false;
                continue;
            }
            // Copies: the handler may remove itself, and additions may reallocate the list.
            std::shared_ptr<Handler> h = entry.handler;
            const Object* blame = entry.owner && entry.owner->object ? entry.owner->object : source;
            auto call = [&] { (*h)(args...); };
            if (blame)
                Guarded(blame, step, call);
            else
                Guarded(where, step, call);
        }
    }

    void Compact() {
        std::erase_if(handlers_, [](const Entry& e) { return !Callable(e); });
    }
    std::vector<Entry> handlers_;
    EventHandlerId nextId_ = 0;
    int raising_ = 0;
    mutable std::shared_ptr<char> lifetime_;  // made on first request; copies get their own
};

}  // namespace engine
