#pragma once
// The message bus: Publish<T> hands a value to every current receiver of exactly T (no
// routing by base type), synchronously and in subscription order; nothing is buffered or
// replayed. A publish from inside a receiver is delivered in full before the outer publish
// goes on. A receiver that throws is logged naming the message type; the other receivers
// still get the message and the publisher never sees the error.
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

class MessageBroker final : public EngineSystem {
public:
    MessageBroker() = default;
    explicit MessageBroker(Engine&) {}
    MessageBroker(const MessageBroker&) = delete;
    MessageBroker& operator=(const MessageBroker&) = delete;

    static MessageBroker& Default();

    template <typename T>
    void Publish(const T& message) {
        using M = std::remove_cv_t<T>;
        Channel<M>* channel = Find<M>();
        if (!channel) return;
        DeliveryScope scope(std::string_view(channel->where));
        channel->subject.OnNext(message);
    }

    template <typename T>
    Observable<std::remove_cv_t<T>> Receive() {
        return Get<std::remove_cv_t<T>>().subject.AsObservable();
    }

    template <typename T>
    bool hasReceivers() {
        auto* channel = Find<std::remove_cv_t<T>>();
        return channel && channel->subject.hasObservers();
    }

private:
    struct ChannelBase {
        virtual ~ChannelBase() = default;
    };
    template <typename M>
    struct Channel final : ChannelBase {
        Subject<M> subject;
        std::string where = "the message bus (" + ShortTypeName<M>() + ")";
    };

    // Channels are indexed by a number given to each message type on first use, so a
    // publish is an index and a loop, with no hashing of type names.
    static std::size_t NextSlot();
    template <typename M>
    static std::size_t Slot() {
        static const std::size_t slot = NextSlot();
        return slot;
    }

    template <typename M>
    Channel<M>* Find() {
        const std::size_t slot = Slot<M>();
        if (slot >= channels_.size() || !channels_[slot]) return nullptr;
        return static_cast<Channel<M>*>(channels_[slot].get());
    }
    template <typename M>
    Channel<M>& Get() {
        if (Channel<M>* found = Find<M>()) return *found;
        const std::size_t slot = Slot<M>();
        if (slot >= channels_.size()) channels_.resize(slot + 1);
        auto channel = std::make_unique<Channel<M>>();
        Channel<M>& ref = *channel;
        channels_[slot] = std::move(channel);
        return ref;
    }

    std::vector<std::unique_ptr<ChannelBase>> channels_;
};

}  // namespace engine
