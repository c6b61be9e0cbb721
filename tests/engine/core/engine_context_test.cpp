/*
 * Creates several Engine contexts side by side and checks which one is current after each is
 * destroyed, and while its objects are being torn down. The tests share the process-wide current
 * context, so each has to leave none behind.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

using namespace engine;

namespace {

// Destroyed objects note which context was current while their destroy callback ran.
std::vector<Engine*>* currentAtDestroy = nullptr;

class NotesCurrentAtDestroy : public Component {
protected:
    void OnDestroy() override {
        // The pointer is set only while a test is listening; a null entry would mean that no
        // context was current.
        if (currentAtDestroy)
            currentAtDestroy->push_back(Engine::HasCurrent() ? &Engine::Current() : nullptr);
    }
};

TEST(EngineContext, DestroyingInAnyOrderLeavesTheNewestLiveContextCurrent) {
    ASSERT_FALSE(Engine::HasCurrent());
    const std::vector<std::array<int, 3>> orders = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {0, 2, 1}, {1, 2, 0}};
    for (const auto& order : orders) {
        std::array<std::unique_ptr<Engine>, 3> engines;
        for (auto& e : engines) {
            e = std::make_unique<Engine>();
            EXPECT_EQ(&Engine::Current(), e.get()) << "a new context is current";
        }
        for (int victim : order) {
            engines[static_cast<std::size_t>(victim)].reset();
            Engine* newest = nullptr;
            // The array is in creation order, so the last one still set is the newest. For the
            // order 1, 0, 2 that is context 2 until it goes itself.
            for (auto& e : engines)
                if (e) newest = e.get();
            ASSERT_EQ(Engine::HasCurrent(), newest != nullptr);
            if (newest) {
                EXPECT_EQ(&Engine::Current(), newest) << "after destroying context " << victim;
            }
        }
    }
    EXPECT_FALSE(Engine::HasCurrent());
}

TEST(EngineContext, AnOlderContextIsCurrentWhileItsOwnObjectsAreTornDown) {
    std::vector<Engine*> seen;
    currentAtDestroy = &seen;
    auto older = std::make_unique<Engine>();
    GameObject::Create("InOlder")->AddComponent<NotesCurrentAtDestroy>();
    auto newer = std::make_unique<Engine>();
    GameObject::Create("InNewer")->AddComponent<NotesCurrentAtDestroy>();
    // Kept now because the pointer is empty after the reset; it serves only for comparison.
    Engine* const olderAddress = older.get();
    older.reset();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], olderAddress);
    EXPECT_EQ(&Engine::Current(), newer.get());
    newer.reset();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(Engine::HasCurrent());
    // The list is a local of this test, so a later destroy callback must not find the pointer
    // still set.
    currentAtDestroy = nullptr;
}

}  // namespace
