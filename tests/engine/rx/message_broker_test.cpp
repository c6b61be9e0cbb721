/*
 * Tests a message bus that delivers by type. Receive gives a stream for one message type, and
 * Publish runs its receivers in the order they subscribed before it returns; nothing is stored for
 * those who come later. The bus belongs to the current Engine, so a new engine starts with no
 * receivers. Several tests append words to the journal and compare the whole sequence, which
 * checks order and count together.
 */
#include "engine/rx/message_broker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

using namespace engine;

namespace {

struct BaseMessage {
    int id = 0;
};
struct DerivedMessage : BaseMessage {};
struct GetServiceMessage {};
struct Service {
    std::string name;
};
struct EndMessage {
    bool isWin = false;
};

struct Listener : Component {};

class MessageBrokerTest : public testing_support::EngineTest {
protected:
    // The base fixture is built first, so its engine exists when Default() is looked up.
    MessageBroker& bus = MessageBroker::Default();
    std::vector<std::string> journal;
};

TEST_F(MessageBrokerTest, RoutesByExactStaticTypeOnly) {
    bus.Receive<BaseMessage>().Subscribe(
        [&](const BaseMessage& m) { journal.push_back("base" + std::to_string(m.id)); });
    bus.Receive<DerivedMessage>().Subscribe(
        [&](const DerivedMessage& m) { journal.push_back("derived" + std::to_string(m.id)); });
    DerivedMessage d;
    d.id = 1;
    bus.Publish(d);
    const BaseMessage& asBase = d;
    bus.Publish(asBase);        // the static type decides, not the dynamic one
    bus.Publish(EndMessage{});  // no receivers: vanishes
    EXPECT_EQ(journal, (std::vector<std::string>{"derived1", "base1"}));
}

TEST_F(MessageBrokerTest, ReceiversRunInOrderTakeFirstOneRunsOnceLateOnesSeeNothingOld) {
    bus.Receive<EndMessage>().Take(1).Subscribe([&](const EndMessage&) { journal.push_back("once"); });
    bus.Receive<EndMessage>()
        .Filter([](const EndMessage& m) { return m.isWin; })
        .Subscribe([&](const EndMessage&) { journal.push_back("win"); });
    bus.Receive<EndMessage>().Subscribe([&](const EndMessage&) { journal.push_back("every"); });
    // A win reaches all three receivers. After that Take(1) is used up and the filter rejects the
    // loss, so the second message adds a single "every".
    bus.Publish(EndMessage{true});
    bus.Publish(EndMessage{false});
    bus.Receive<EndMessage>().Subscribe([&](const EndMessage&) { journal.push_back("late"); });
    EXPECT_EQ(journal, (std::vector<std::string>{"once", "win", "every", "every"}));
}

TEST_F(MessageBrokerTest, AnAnswerPublishedInsideAReceiverArrivesBeforeTheOuterPublishReturns) {
    // The service pattern: the service answers requests by publishing itself.
    Service service{"levels"};
    bus.Receive<GetServiceMessage>().Subscribe([&] {
        journal.push_back("asked");
        // Publish is entered again from inside a receiver of another type. It runs to its end
        // here, so "got levels" comes before "answered", and the outer delivery then goes on to
        // the second receiver.
        bus.Publish(service);
        journal.push_back("answered");
    });
    bus.Receive<GetServiceMessage>().Subscribe([&] { journal.push_back("second receiver"); });
    bus.Receive<Service>().Subscribe([&](const Service& s) { journal.push_back("got " + s.name); });
    bus.Publish(GetServiceMessage{});
    journal.push_back("returned");
    EXPECT_EQ(journal,
              (std::vector<std::string>{"asked", "got levels", "answered", "second receiver", "returned"}));
}

TEST_F(MessageBrokerTest, AThrowingReceiverIsLoggedWithTheTypeAndOthersStillReceive) {
    bus.Receive<EndMessage>().Subscribe(
        [](const EndMessage&) { throw std::runtime_error("screen missing"); });
    bus.Receive<EndMessage>().Subscribe([&](const EndMessage&) { journal.push_back("other"); });
    // An exception is caught around the receiver that threw it, so the next one still gets the
    // message and the publisher notices nothing.
    EXPECT_NO_THROW(bus.Publish(EndMessage{true}));
    EXPECT_EQ(journal, (std::vector<std::string>{"other"}));
    EXPECT_EQ(log_.Count(LogLevel::Error, "EndMessage"), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "screen missing"), 1);
}

TEST_F(MessageBrokerTest, ReceiversTiedToAnObjectStopWhenItIsDestroyed) {
    Ref<Listener> listener;
    LoadScene([&](Scene&) { listener = GameObject::Create("Screen")->AddComponent<Listener>(); });
    bus.Receive<EndMessage>()
        .Subscribe([&](const EndMessage&) { journal.push_back("screen"); })
        .AddTo(*listener);
    bus.Publish(EndMessage{});
    Destroy(listener->gameObject());
    Frames(1);
    bus.Publish(EndMessage{});
    EXPECT_EQ(journal, (std::vector<std::string>{"screen"}));
    // The subscription is gone from the bus, not just silent.
    EXPECT_FALSE(bus.hasReceivers<EndMessage>());
}

TEST_F(MessageBrokerTest, AReferenceChannelHandsReceiversTheObjectItselfApartFromTheValueChannel) {
    Service service{"levels"};
    Service* announced = nullptr;
    int byValue = 0;
    bus.Receive<Service&>().Subscribe([&](Service& s) { announced = &s; });
    bus.Receive<Service>().Subscribe([&](const Service&) { ++byValue; });
    // The reference type has to be named: a plain Publish(service), as below, goes to the value
    // channel. The receiver stores the address it was given, and comparing it with &service proves
    // that no copy was made.
    bus.Publish<Service&>(service);
    EXPECT_EQ(announced, &service);
    EXPECT_EQ(byValue, 0);
    bus.Publish(service);
    EXPECT_EQ(byValue, 1);
    // const and non-const value types are one channel
    bus.Receive<const Service>().Subscribe([&](const Service&) { ++byValue; });
    bus.Publish(service);
    // Two value receivers listen by now, so one message takes the count from 1 to 3.
    EXPECT_EQ(byValue, 3);
}

TEST(MessageBrokerContextTest, AFreshContextIsAFreshBus) {
    int received = 0;
    {
        Engine first;
        MessageBroker::Default().Receive<EndMessage>().Subscribe([&](const EndMessage&) { ++received; });
        MessageBroker::Default().Publish(EndMessage{});
    }
    // The first engine took its receivers with it at the end of the block, although nobody
    // disposed the subscription. Default() now gives this engine's bus, so the second message
    // leaves received at 1.
    Engine second;
    EXPECT_FALSE(MessageBroker::Default().hasReceivers<EndMessage>());
    MessageBroker::Default().Publish(EndMessage{});
    EXPECT_EQ(received, 1);
    EXPECT_NE(&MessageBroker::Default(), nullptr);
}

}  // namespace
