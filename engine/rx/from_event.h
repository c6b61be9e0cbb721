#pragma once
// A stream made from an engine::Event: subscribing adds a handler, disposing removes it.
// An event without arguments gives a stream of Unit, one argument gives that argument
// (references stay references), several give a std::tuple of them as raised (again
// without copying referenced values). Ending a subscription after the event itself is gone
// is safe; subscribing then is a MissingReferenceError.
//
// Given the object that owns the event, subscriber errors name that object, and
// subscribing once the owner is destroyed completes at once.
#include <memory>
#include <tuple>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/rx/delivery_context.h"
#include "engine/rx/disposable.h"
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

template <typename T, typename... Args>
Observable<T> StreamOfEvent(Event<Args...>& event, std::shared_ptr<ObjectControl> owner) {
    return Observable<T>::Create([&event, life = event.lifetime(), owner = std::move(owner)](
                                     std::shared_ptr<Observer<T>> observer) -> Disposable {
        if (owner && !owner->alive) {
            observer->OnCompleted();
            return {};
        }
        if (life.expired())
            throw MissingReferenceError("subscribed to a stream whose event no longer exists");
        const EventHandlerId id = event.Add([observer, owner](Args... args) {
            // Raised from anywhere; only a live owner can be named.
            DeliveryScope scope(owner && owner->alive ? owner->object : nullptr, "an event stream");
            if constexpr (sizeof...(Args) == 0)
                observer->OnNext(Unit{});
            else if constexpr (sizeof...(Args) == 1)
                observer->OnNext(args...);
            else
                observer->OnNext(T(args...));
        });
        return Disposable::Create([&event, life, id] {
            if (!life.expired()) event.Remove(id);
        });
    });
}

}  // namespace detail

template <typename... Args>
Observable<typename detail::EventValue<Args...>::type> FromEvent(Event<Args...>& event) {
    return detail::StreamOfEvent<typename detail::EventValue<Args...>::type>(event, nullptr);
}

template <typename... Args>
Observable<typename detail::EventValue<Args...>::type> FromEvent(Event<Args...>& event, const Object& owner) {
    return detail::StreamOfEvent<typename detail::EventValue<Args...>::type>(event, owner.control());
}

}  // namespace engine
