// The render lists keep enable order through removals, gaps and walks that change them.
#include "engine/render/component_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixture.h"

using namespace engine;

namespace {

class ListedItem : public Component {
public:
    std::string tag;

private:
    template <typename>
    friend class engine::ComponentList;
    ComponentListSlot componentListSlot_;
};

class ComponentListTest : public testing_support::EngineTest {
protected:
    std::vector<Ref<ListedItem>> items;
    ComponentList<ListedItem> list;

    void Make(int n) {
        for (int i = 0; i < n; ++i) {
            items.push_back(GameObject::Create("o")->AddComponent<ListedItem>());
            items.back()->tag = std::to_string(i);
        }
    }
    std::string Walk() {
        std::string out;
        list.ForEach([&](ListedItem& item) { out += item.tag; });
        return out;
    }
};

TEST_F(ComponentListTest, KeepsEnableOrderThroughRemovalsAndReadding) {
    Make(5);
    for (auto& item : items) list.Add(*item);
    list.Add(*items[2]);  // already in: stays where it is
    list.Remove(*items[1]);
    list.Remove(*items[3]);
    list.Remove(*items[3]);  // not in any more: nothing happens
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(Walk(), "024");
    list.Add(*items[1]);
    EXPECT_EQ(Walk(), "0241");
    // A copy of a listed component is in no list until it is added.
    ListedItem copy(*items[0]);
    list.Remove(copy);
    EXPECT_EQ(Walk(), "0241");
}

TEST_F(ComponentListTest, ChangesDuringAWalkSkipRemovedAndWaitForAdded) {
    Make(4);
    for (int i = 0; i < 3; ++i) list.Add(*items[static_cast<std::size_t>(i)]);
    std::string seen;
    list.ForEach([&](ListedItem& item) {
        seen += item.tag;
        if (item.tag == "0") {
            list.Remove(*items[1]);
            list.Add(*items[3]);
        }
    });
    EXPECT_EQ(seen, "02");
    EXPECT_EQ(Walk(), "023");
    // A component destroyed without leaving drops out as well.
    DestroyImmediate(items[0]->gameObject());
    EXPECT_EQ(Walk(), "23");
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(ComponentListTest, ManyRemovalsCloseUpAndKeepOrder) {
    Make(300);
    for (auto& item : items) list.Add(*item);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (i % 3 != 0) list.Remove(*items[i]);
    std::string expected;
    for (std::size_t i = 0; i < items.size(); i += 3) expected += items[i]->tag;
    EXPECT_EQ(Walk(), expected);
    for (std::size_t i = 0; i < items.size(); i += 3) list.Remove(*items[i]);
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(Walk(), "");
}

}  // namespace
