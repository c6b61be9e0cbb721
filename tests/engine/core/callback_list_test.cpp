// Which components the frame's per-callback lists keep, and that their entries never outlive
// the components (the asan build runs these too).
#include <gtest/gtest.h>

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
    // Until the first call every awoken component may have the hook (transforms included).
    EXPECT_EQ(engine_.callbackListSize(LifecycleHook::Update), 30u);
    Frames(1);
    EXPECT_EQ(engine_.callbackListSize(LifecycleHook::Update), 10u);
    EXPECT_EQ(engine_.callbackListSize(LifecycleHook::LateUpdate), 0u);
    EXPECT_EQ(engine_.awaitingStartCount(), 0u);
    // The types are known now: new components of them never join the lists they lack.
    auto g = GameObject::Create("later");
    g->AddComponent<ListedPlain>();
    auto ticker = g->AddComponent<ListedTicker>();
    EXPECT_EQ(engine_.callbackListSize(LifecycleHook::Update), 11u);
    EXPECT_EQ(engine_.callbackListSize(LifecycleHook::LateUpdate), 0u);
    Frames(2);
    EXPECT_EQ(ticker->updates, 2);
    Destroy(*ticker);
    Destroy(g);
    Frames(1);
    EXPECT_EQ(engine_.callbackListSize(LifecycleHook::Update), 10u);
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
