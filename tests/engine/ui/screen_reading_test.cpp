#include "engine/ui/screen_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

class ScreenReadingTest : public testing_support::UiTest {};

const ScreenItem* Item(const std::vector<ScreenItem>& items, const std::string& name) {
    for (const auto& item : items)
        if (item.name == name) return &item;
    return nullptr;
}

TEST_F(ScreenReadingTest, SeesPlacesShapesAndWhatAPressWouldReach) {
    Ref<GameObject> marker, hidden, off;
    Ref<Button> locked;
    LoadScene([&](Scene&) {
        auto hud = MakeHud();
        marker = MakeImage("Marker", *hud, {200, 300}, {60, 40}, ImageShape::Ellipse)->gameObject();
        hidden = MakeImage("Hidden", *hud, {400, 300}, {60, 60}, ImageShape::Ellipse)->gameObject();
        hidden->transform().SetLocalScale(Vector3(0.f));  // how markers hide
        auto painted = MakeImage("Painted", *hud, {500, 500}, {80, 80});
        painted->raycastTarget = false;
        painted->SetColor({1, 1, 1, 0.25f});

        auto next = MakeImage("Next", *hud, {540, 960}, {520, 170});
        next->gameObject().AddComponent<Button>();
        auto label = MakeRect("Label", next->gameObject(), {0, 0}, {520, 170})->AddComponent<Text>();
        label->text = "NEXT LEVEL";
        label->raycastTarget = false;
        auto lockedImage = MakeImage("Locked", *hud, {540, 600}, {100, 100});
        locked = lockedImage->gameObject().AddComponent<Button>();
        locked->interactable = false;
        off = MakeImage("Off", *hud, {100, 100}, {10, 10})->gameObject();
        off->SetActive(false);
    });
    Frames(1);
    auto items = ReadScreen();
    const ScreenItem* m = Item(items, "Marker");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->rect, Rect(170, 280, 60, 40));
    EXPECT_TRUE(m->round && m->touchable && !m->button);
    ASSERT_TRUE(Item(items, "Hidden"));
    EXPECT_EQ(Item(items, "Hidden")->rect.width, 0.f);
    const ScreenItem* painted = Item(items, "Painted");
    ASSERT_TRUE(painted);
    EXPECT_FALSE(painted->touchable);
    EXPECT_FLOAT_EQ(painted->alpha, 0.25f);
    const ScreenItem* next = Item(items, "Next");
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->button);
    EXPECT_EQ(next->text, "NEXT LEVEL");
    ASSERT_TRUE(Item(items, "Label"));
    EXPECT_FALSE(Item(items, "Label")->button);  // a press never lands on a skipped graphic
    EXPECT_FALSE(Item(items, "Locked")->button);
    EXPECT_FALSE(Item(items, "Off"));

    // What it reads follows the screen from one look to the next.
    locked->interactable = true;
    marker->transform().SetLocalScale(Vector3(2.f));
    hidden->SetActive(false);
    items = ReadScreen();
    EXPECT_TRUE(Item(items, "Locked")->button);
    EXPECT_EQ(Item(items, "Marker")->rect, Rect(140, 260, 120, 80));
    EXPECT_FALSE(Item(items, "Hidden"));
}

}  // namespace
