#pragma once
// The message bus: publishers hand a value to the broker and every receiver of exactly that
// static type gets it at once. Delivery is synchronous, in subscription order; a message
// published by a receiver is delivered before the outer publish returns; nothing is buffered
// or replayed, so a message without receivers vanishes. Routing is by exact type: there is
// no routing by base class.
//
// A receiver that throws is logged as one error naming the message type; the other
// receivers still get the message, that receiver stays subscribed, and the publisher never
// sees the error.
//
// Messages are delivered as const references and never copied. To hand receivers a
// mutable reference (a service announcing itself), use a reference type explicitly:
// Publish<LevelService&>(*this) reaches Receive<LevelService&>(); that is a channel of its
// own, apart from Receive<LevelService>().
//
// Default() is the broker of the current engine context, so a fresh context is a fresh bus.
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/type_name.h"
#include "engine/rx/delivery_context.h"
#include "engine/rx/observable.h"
#include "engine/rx/subject.h"

namespace engine {

namespace detail {

// const Foo and Foo are one channel; Foo& is a channel of its own.
template <typename T>
struct BrokerChannelType {
    static_assert(!std::is_void_v<T>, "a message must have a type");
    static_assert(!std::is_reference_v<T> || !std::is_const_v<std::remove_reference_t<T>>,
                  "receive a message as its value type (T), or as T& for a mutable reference");
    using type = std::conditional_t<std::is_reference_v<T>, T, std::remove_cv_t<T>>;
};
template <typename T>
using BrokerMessage = typename BrokerChannelType<T>::type;

// Each message type gets a small index, once per program, so that publishing finds its
// channel by position instead of hashing the type's name.
std::size_t NextBrokerChannelIndex();
template <typename M>
std::size_t BrokerChannelIndex() {
    static const std::size_t index = NextBrokerChannelIndex();
    return index;
}

}  // namespace detail

class MessageBroker final : public EngineSystem {
public:
    explicit MessageBroker(Engine&) {}
    MessageBroker() = default;
    MessageBroker(const MessageBroker&) = delete;
    MessageBroker& operator=(const MessageBroker&) = delete;

    // Throws std::logic_error when no engine context exists.
    static MessageBroker& Default() { return Engine::Current().GetSystem<MessageBroker>(); }

    template <typename T>
    void Publish(const T& message) {
        using M = detail::BrokerMessage<T>;
        auto* channel = Find<M>();
        if (!channel) return;
        DeliveryScope scope(channel->where);
        channel->subject.OnNextFromOwner(message);
    }

    template <typename T>
    Observable<detail::BrokerMessage<T>> Receive() {
        return ChannelFor<detail::BrokerMessage<T>>().subject.AsObservable();
    }

    template <typename T>
    bool hasReceivers() const {
        const auto* channel = Find<detail::BrokerMessage<T>>();
        return channel && channel->subject.hasObservers();
    }

private:
    struct ChannelBase {
        virtual ~ChannelBase() = default;
    };

    template <typename M>
    struct Channel final : ChannelBase {
        std::string where = "the message broker (" + ShortTypeName<std::remove_cvref_t<M>>() +
                            (std::is_reference_v<M> ? "&)" : ")");
        Subject<M> subject;
    };

    template <typename M>
    Channel<M>* Find() const {
        const std::size_t index = detail::BrokerChannelIndex<M>();
        return index < channels_.size() ? static_cast<Channel<M>*>(channels_[index].get()) : nullptr;
    }

    template <typename M>
    Channel<M>& ChannelFor() {
        const std::size_t index = detail::BrokerChannelIndex<M>();
        if (index >= channels_.size()) channels_.resize(index + 1);
        auto& slot = channels_[index];
        if (!slot) slot = std::make_unique<Channel<M>>();
        return static_cast<Channel<M>&>(*slot);
    }

    // Indexed by BrokerChannelIndex; empty where this bus never had a receiver of that type.
    std::vector<std::unique_ptr<ChannelBase>> channels_;
};

}  // namespace engine
