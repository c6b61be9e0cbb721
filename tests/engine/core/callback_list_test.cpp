// Which components the frame's per-callback lists keep, and that their entries never outlive
// the components (the asan build runs these too).
#include <gtest/gtest.h>

#include <vector>

#include "support/engine_fixture.h"

using namespace engine;

namespace {

class ListedTicker : public Component {
public:
    int updates = 0;

private:
    void Update() override { ++updates; }
};

class ListedPlain : public Component {};

// Makes an object in the scene being unloaded, from its destroy callback.
class ListedLeftover : public Component {
protected:
    void OnDestroy() override { GameObject::Create("made while unloading")->AddComponent<ListedTicker>(); }
};

class CallbackListTest : public testing_support::EngineTest {};

TEST_F(CallbackListTest, OnlyComponentsWhoseTypeHasTheHookStayListed) {
    LoadScene([](Scene&) {
        for (int i = 0; i < 10; ++i) {
            auto g = GameObject::Create("o");
            g->AddComponent<ListedPlain>();
            g->AddComponent<ListedTicker>();
        }
    });
    // Nothing has started yet, so nothing is listed.
    EXPECT_EQ(engine_.callbackListSize(LifecycleHook::Update), 0u);
    Frames(1);
    EXPECT_EQ(engine_.callbackListSize(LifecycleHook::Update), 10u);
    EXPECT_EQ(engine_.callbackListSize(LifecycleHook::LateUpdate), 0u);
    EXPECT_EQ(engine_.awaitingStartCount(), 0u);
    // The types are known now: new components of them never join the lists they lack.
    auto g = GameObject::Create("later");
    g->AddComponent<ListedPlain>();
    auto ticker = g->AddComponent<ListedTicker>();
    Frames(2);
    EXPECT_EQ(engine_.callbackListSize(LifecycleHook::Update), 11u);
    EXPECT_EQ(engine_.callbackListSize(LifecycleHook::LateUpdate), 0u);
    EXPECT_EQ(ticker->updates, 2);
    Destroy(*ticker);
    Destroy(g);
    Frames(1);
    EXPECT_EQ(engine_.callbackListSize(LifecycleHook::Update), 10u);
}

// Records the order its instances update in.
class OrderedTicker : public Component {
public:
    std::vector<int>* log = nullptr;
    int id = 0;

private:
    void Update() override { log->push_back(id); }
};

TEST_F(CallbackListTest, AComponentThatStartsLateJoinsTheWalkInItsCreationPlace) {
    LoadScene([](Scene&) {});
    std::vector<int> log;
    auto first = GameObject::Create("first");
    auto early = first->AddComponent<OrderedTicker>();
    early->log = &log;
    early->id = 1;
    early->SetEnabled(false);  // awoken, not started
    auto second = GameObject::Create("second");
    auto late = second->AddComponent<OrderedTicker>();
    late->log = &log;
    late->id = 2;
    second->SetActive(false);  // awoken, then switched off before it starts
    auto third = GameObject::Create("third");
    auto plain = third->AddComponent<OrderedTicker>();
    plain->log = &log;
    plain->id = 3;
    Frames(2);
    EXPECT_EQ(log, (std::vector<int>{3, 3}));
    EXPECT_EQ(engine_.callbackListSize(LifecycleHook::Update), 1u);
    // Started in the same frame, ahead of the one already walked.
    early->SetEnabled(true);
    second->SetActive(true);
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(engine_.callbackListSize(LifecycleHook::Update), 3u);
}

TEST_F(CallbackListTest, ObjectsMadeWhileTheirSceneUnloadsGoWithIt) {
    LoadScene([](Scene&) { GameObject::Create("o")->AddComponent<ListedLeftover>(); });
    Frames(1);
    engine_.SetBuildList({{"Next", [](Scene&) { GameObject::Create("n")->AddComponent<ListedTicker>(); }}});
    engine_.LoadSceneNow(0);
    EXPECT_FALSE(GameObject::Find("made while unloading"));
    Frames(3);
    EXPECT_EQ(GameObject::Find("n")->GetComponent<ListedTicker>()->updates, 3);
    EXPECT_EQ(engine_.callbackListSize(LifecycleHook::Update), 1u);
}

TEST_F(CallbackListTest, DestroyedBeforeItsFirstFrameLeavesNoEntry) {
    LoadScene([](Scene&) {});
    auto g = GameObject::Create("brief");
    g->AddComponent<ListedTicker>();
    DestroyImmediate(*g);
    Frames(2);
    EXPECT_EQ(engine_.callbackListSize(LifecycleHook::Update), 0u);
    EXPECT_EQ(engine_.awaitingStartCount(), 0u);
}

}  // namespace
