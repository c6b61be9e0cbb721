/*
 * Checks that ReadScreen lists the drawn graphics with their screen rectangle, shape, alpha, text
 * and whether a press would reach them. The first test checks single items before and after the
 * scene changes. The second compares the whole list with the canvas's draw order and each
 * graphic's own screenRect. It reads into one vector twice, so leftovers from the first reading
 * would show.
 */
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

// Returns the first item with that name, or null. The pointer refers into the vector, so it is
// valid until the list is refilled or replaced.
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
        // Lets a press on the text go through to the button image behind it, which has the same
        // size.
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
    // The centre less half the size: 200 - 30 = 170 and 300 - 20 = 280.
    EXPECT_EQ(m->rect, Rect(170, 280, 60, 40));
    EXPECT_TRUE(m->round && m->touchable && !m->button);
    ASSERT_TRUE(Item(items, "Hidden"));
    // Zero scale keeps the item in the list with an empty rectangle, unlike Off, whose object is
    // inactive.
    EXPECT_EQ(Item(items, "Hidden")->rect.width, 0.f);
    const ScreenItem* painted = Item(items, "Painted");
    ASSERT_TRUE(painted);
    EXPECT_FALSE(painted->touchable);
    EXPECT_FLOAT_EQ(painted->alpha, 0.25f);
    const ScreenItem* next = Item(items, "Next");
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->button);
    // The text belongs to the child label and is reported for the button as well.
    EXPECT_EQ(next->text, "NEXT LEVEL");
    ASSERT_TRUE(Item(items, "Label"));
    EXPECT_FALSE(Item(items, "Label")->button);  // a press never lands on a skipped graphic
    // A button that is not interactable is reported as no button.
    EXPECT_FALSE(Item(items, "Locked")->button);
    EXPECT_FALSE(Item(items, "Off"));

    // What it reads follows the screen from one look to the next.
    locked->interactable = true;
    marker->transform().SetLocalScale(Vector3(2.f));
    hidden->SetActive(false);
    // This replaces the list, so m, painted and next must not be used after it. The checks below
    // look their items up again.
    items = ReadScreen();
    EXPECT_TRUE(Item(items, "Locked")->button);
    // Scale 2 doubles the size around the same centre: 200 - 60 = 140 and 300 - 40 = 260.
    EXPECT_EQ(Item(items, "Marker")->rect, Rect(140, 260, 120, 80));
    EXPECT_FALSE(Item(items, "Hidden"));
}

// The look carries each parent's rectangle down the tree; it must place and order every
// graphic exactly as the canvas lists it and as each RectTransform places itself, through
// stretching anchors, a plain object between two rectangles, a second canvas with and
// without its own rectangle, and a disabled nested canvas.
TEST_F(ScreenReadingTest, PlacesEveryGraphicAsItsOwnRectTransformDoesAndReusesTheList) {
    Ref<GameObject> hud, panel;
    Ref<Canvas> nested;
    LoadScene([&](Scene&) {
        hud = MakeHud();
        panel = MakeRect("Panel", *hud, {300, 500}, {200, 300});
        auto stretch = panel->GetComponent<RectTransform>();
        stretch->anchorMin = {0.1f, 0.2f};
        stretch->anchorMax = {0.9f, 0.7f};
        panel->transform().SetLocalScale(Vector3(1.5f, 0.75f, 1));
        // Once the anchors are apart, the size is added to the span between them, so Inner ends up
        // 40 units narrower than Panel.
        auto inner = MakeImage("Inner", *panel, {10, -20}, {-40, 30}, ImageShape::Ellipse);
        auto innerRect = inner->GetComponent<RectTransform>();
        innerRect->anchorMin = {0, 0};
        innerRect->anchorMax = {1, 0.5f};
        // Off centre on both axes, so a reading that assumed a central pivot would place Inner
        // wrongly.
        innerRect->pivot = {0.25f, 0.75f};
        // Has no RectTransform, so BelowPlain's stretched anchors find no rectangle on their
        // direct parent.
        auto plain = GameObject::Create("Plain", &inner->transform());
        auto belowPlain = MakeImage("BelowPlain", *plain, {5, 5}, {20, 20});
        belowPlain->GetComponent<RectTransform>()->anchorMax = {1, 1};
        auto group = GameObject::Create("Group", &panel->transform());
        group->AddComponent<Canvas>();
        auto inGroup = MakeImage("InGroup", *group, {0, 0}, {10, 10});
        inGroup->GetComponent<RectTransform>()->anchorMax = {1, 1};
        auto label = MakeRect("Label", *panel, {0, 40}, {80, 20})->AddComponent<Text>();
        label->text = "TAP";
        auto hidden = GameObject::Create("Hidden", &hud->transform());
        nested = hidden->AddComponent<Canvas>();
        MakeImage("UnderHidden", *hidden, {0, 0}, {10, 10});
    });
    Frames(1);
    std::vector<ScreenItem> items;
    // Fills the shared list again and compares it, index by index, with what the canvas reports at
    // that moment.
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        ReadScreen(items);
        const auto graphics = hud->GetComponent<Canvas>()->GraphicsInDrawOrder();
        // The loop indexes both lists, so their sizes must agree first. A failure here leaves the
        // lambda and not the whole test.
        ASSERT_EQ(items.size(), graphics.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].name, graphics[i]->gameObject().name);
            EXPECT_EQ(items[i].rect, graphics[i]->rectTransform()->screenRect()) << items[i].name;
            // Inner is the one ellipse in the scene.
            EXPECT_EQ(items[i].round, items[i].name == "Inner") << items[i].name;
            EXPECT_EQ(items[i].text, items[i].name == "Label" ? "TAP" : "") << items[i].name;
        }
    };
    nested->SetEnabled(false);
    check("nested canvas off");
    EXPECT_FALSE(Item(items, "UnderHidden"));
    EXPECT_TRUE(Item(items, "BelowPlain"));
    // A second look into the same list, with the items shifted: nothing of the last look stays.
    nested->SetEnabled(true);
    panel->SetActive(false);
    // UnderHidden is now the sole item and takes the first place, which Inner held before. A round
    // flag left over from Inner would fail here.
    check("panel off, nested canvas on");
    EXPECT_FALSE(Item(items, "Inner"));
    EXPECT_TRUE(Item(items, "UnderHidden"));
}

}  // namespace
