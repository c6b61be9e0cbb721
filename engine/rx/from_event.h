#pragma once
// A stream made from an event: subscribing adds a handler, disposing removes it. An event
// of no arguments gives Unit values, of one argument that argument (references stay
// references), of several a std::tuple of them.
//
// The event must outlive the subscription, or name its owner: with an owner, a subscription
// disposed after the owner was destroyed leaves the (gone) event alone, and subscribing to
// the event of a destroyed owner completes at once. Subscriber failures are logged naming
// the owner.
#include <memory>
#include <tuple>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/rx/delivery_context.h"
#include "engine/rx/observable.h"
#include "engine/rx/unit.h"

namespace engine {

namespace detail {

template <typename... Args>
struct EventValue {
    using type = std::tuple<Args...>;
};
template <>
struct EventValue<> {
    using type = Unit;
};
template <typename A>
struct EventValue<A> {
    using type = A;
};

template <typename... Args>
Observable<typename EventValue<Args...>::type> MakeFromEvent(Event<Args...>& event, const Object* owner) {
    using V = typename EventValue<Args...>::type;
    std::shared_ptr<ObjectControl> control = owner ? owner->control() : nullptr;
    return Observable<V>::Create([&event, owner, control](const std::shared_ptr<Observer<V>>& observer,
                                                          const std::shared_ptr<Subscription>& subscription) {
        if (control && !control->alive) {
            observer->OnCompleted();
            subscription->Dispose();
            return;
        }
        const EventHandlerId id = event.Add([observer, subscription, owner](Args... args) {
            if (subscription->isDisposed()) return;
            DeliveryScope scope(owner, "an event stream");
            GuardedCall("subscriber", [&] {
                if constexpr (sizeof...(Args) == 0)
                    observer->OnNext(Unit{});
                else if constexpr (sizeof...(Args) == 1)
                    observer->OnNext(args...);
                else
                    observer->OnNext(V(args...));
            });
        });
        subscription->SetDetach([ev = &event, id, control] {
            if (!control || control->alive) ev->Remove(id);
        });
    });
}

}  // namespace detail

template <typename... Args>
Observable<typename detail::EventValue<Args...>::type> FromEvent(Event<Args...>& event) {
    return detail::MakeFromEvent(event, nullptr);
}

template <typename... Args>
Observable<typename detail::EventValue<Args...>::type> FromEvent(Event<Args...>& event, const Object& owner) {
    return detail::MakeFromEvent(event, &owner);
}

}  // namespace engine
