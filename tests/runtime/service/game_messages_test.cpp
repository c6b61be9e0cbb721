/*
 * Checks how game messages travel over the default MessageBroker. Receivers subscribe by message
 * type, and MessageExtension::Publish calls them before it returns, so a plain vector of strings
 * is enough to record the order. Nothing is queued or replayed for later subscribers. A
 * subscription ends through Dispose, after a set number of messages, or together with an object it
 * is tied to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/rx/message_broker.h"
#include "engine/rx/rx.h"
#include "runtime/extensions/message_extension.h"
#include "runtime/service/messages/end_game_message.h"
#include "runtime/service/messages/get_level_service_message.h"
#include "runtime/service/messages/load_level_message.h"
#include "support/engine_fixture.h"

using namespace Vantrel::Runtime::Service::Messages;
using Vantrel::Runtime::Extensions::MessageExtension;

namespace {

class GameMessagesTest : public testing_support::EngineTest {
protected:
    engine::MessageBroker& bus() { return engine::MessageBroker::Default(); }
};

TEST_F(GameMessagesTest, ReceiversRunInSubscriptionOrderAndLateOnesMissEarlierMessages) {
    std::vector<std::string> seen;
    MessageExtension::Publish(EndGameMessage(true));  // nobody listens: it vanishes
    auto a = bus().Receive<EndGameMessage>().Subscribe(
        [&](const EndGameMessage& m) { seen.push_back(std::string("a:") + (m.IsWin() ? "win" : "lose")); });
    // Take(1) ends this subscription after its first message, so the second publish reaches only
    // a.
    auto once = bus().Receive<EndGameMessage>().Take(1).Subscribe(
        [&](const EndGameMessage&) { seen.push_back("once"); });
    MessageExtension::Publish(EndGameMessage(false));
    MessageExtension::Publish(EndGameMessage(true));
    EXPECT_EQ(seen, (std::vector<std::string>{"a:lose", "once", "a:win"}));
    // The handler holds a reference to the local `seen`, so it must be gone before the test
    // returns.
    a.Dispose();
}

TEST_F(GameMessagesTest, RoutingIsByExactTypeAndNestedPublishesFinishFirst) {
    std::vector<std::string> seen;
    // A service that answers a request by announcing itself, as the level service does.
    auto service = bus().Receive<GetLevelServiceMessage>().Subscribe([&](const GetLevelServiceMessage&) {
        seen.push_back("request");
        // Published from inside a handler, this runs the client to its end before the next line,
        // which puts "load" between "request" and "answered".
        MessageExtension::Publish(LoadLevelMessage());
        seen.push_back("answered");
    });
    auto client =
        bus().Receive<LoadLevelMessage>().Subscribe([&](const LoadLevelMessage&) { seen.push_back("load"); });
    // Listens for a type that is not published here; a "wrong" entry would mean that routing
    // ignores the type.
    auto other =
        bus().Receive<EndGameMessage>().Subscribe([&](const EndGameMessage&) { seen.push_back("wrong"); });
    MessageExtension::Publish(GetLevelServiceMessage());
    seen.push_back("returned");
    EXPECT_EQ(seen, (std::vector<std::string>{"request", "load", "answered", "returned"}));
    service.Dispose();
    client.Dispose();
    other.Dispose();
}

TEST_F(GameMessagesTest, SubscriptionsTiedToAnObjectEndWithIt) {
    int received = 0;
    LoadScene([&](engine::Scene&) {
        auto owner = engine::GameObject::Create("ScreenService");
        // AddTo hands the subscription to the owner, so no handle needs to be kept or disposed of.
        bus().Receive<EndGameMessage>().Subscribe([&](const EndGameMessage&) { ++received; }).AddTo(*owner);
    });
    MessageExtension::Publish(EndGameMessage(true));
    engine::Destroy(engine::GameObject::Find("ScreenService"));
    // Destroy takes effect with the frame, so the second message must wait for it; sent earlier,
    // it could still be counted.
    Frames(1);
    MessageExtension::Publish(EndGameMessage(true));
    EXPECT_EQ(received, 1);
}

}  // namespace
