/*
 * Checks how the widgets of a scene turn into the flat list of draw items that a frame carries.
 * The fixture's screen is half the canvas's reference size, so expected rectangles and font sizes
 * are canvas values times 0.5 and times the object's scale. The tests go from the whole list and
 * its order, through the alignment of a single text item, to the count of UI draws that reaches a
 * render server once the drawing is installed.
 */
#include "engine/ui/ui_drawing.h"

#include <gtest/gtest.h>

#include "engine/render/headless_render_server.h"
#include "engine/render/render_world.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

class UIDrawingTest : public testing_support::UiTest {
protected:
    // A 540x960 screen: the 1080x1920 canvas is drawn at half scale.
    UIDrawingTest() {
        // Set in the constructor so that the size is in place before a test loads its scene.
        engine_.screenWidth = 540;
        engine_.screenHeight = 960;
    }
};

TEST_F(UIDrawingTest, EachDrawnGraphicBecomesOneItemInDrawOrderWithItsShapeTextAndPixelSizes) {
    LoadScene([&](Scene&) {
        auto top = MakeHud("Top");
        // Top is built first but sorted higher, so its Banner must come last in the list.
        top->GetComponent<Canvas>()->sortingOrder = 1;
        MakeImage("Banner", *top, {540, 1800}, {1080, 240})->SetColor({0, 0, 0, 0.5f});

        auto hud = MakeHud();
        MakeImage("Backdrop", *hud, {540, 960}, {1080, 1920});
        auto marker = MakeImage("Marker", *hud, {200, 400}, {100, 100}, ImageShape::Ellipse);
        marker->SetColor({1, 0.3f, 0.6f, 0.5f});
        marker->transform().SetLocalScale({2, 2, 2});  // a pulsing marker
        auto label = MakeRect("Label", marker->gameObject(), {0, 0}, {100, 100})->AddComponent<Text>();
        label->text = "L";
        label->fontSize = 40;
        label->alignment = TextAnchor::LowerRight;
        label->bestFit = true;
        label->minFontSize = 12;
        // A Text without characters, an inactive object and a graphic with zero x scale produce no
        // item, which leaves four from the seven widgets.
        MakeRect("Empty", *hud, {10, 10}, {10, 10})->AddComponent<Text>();
        MakeImage("Hidden", *hud, {10, 10}, {10, 10})->gameObject().SetActive(false);
        MakeImage("Flat", *hud, {10, 10}, {10, 10})->transform().SetLocalScale({0, 1, 1});
    });

    const std::vector<UIDrawItem> items = UIDrawing::CollectItems();
    ASSERT_EQ(items.size(), 4u);
    // The lower canvas first, its graphics parent before child; the higher canvas on top.
    EXPECT_EQ(items[0].rect, Rect(0, 0, 540, 960));
    EXPECT_EQ(items[1].shape, UIShape::Ellipse);
    // The centre (200, 400) becomes (100, 200) on screen, and the size is 100 x 0.5 x 2 = 100, so
    // the corner is at (50, 150).
    EXPECT_EQ(items[1].rect, Rect(50, 150, 100, 100));
    EXPECT_EQ(items[1].color, Color(1, 0.3f, 0.6f, 0.5f));
    EXPECT_EQ(items[2].text, "L");
    EXPECT_FLOAT_EQ(items[2].fontSize, 40.f);  // 40 canvas units x 0.5 canvas scale x 2 own scale
    EXPECT_EQ(items[2].textAlignment, Vector2(1, 0));
    EXPECT_TRUE(items[2].bestFit);
    EXPECT_FLOAT_EQ(items[2].minFontSize, 12.f);  // scaled as the font size is
    EXPECT_FALSE(items[0].bestFit);
    // The label has the marker's size, sits at its centre and inherits its scale of 2, so both
    // cover the same pixels.
    EXPECT_EQ(items[2].rect, items[1].rect);
    // The centre (540, 1800) becomes (270, 900) and the size 540 by 120, so the bottom edge is at
    // 900 - 60 = 840.
    EXPECT_EQ(items[3].rect, Rect(0, 840, 540, 120));
}

TEST_F(UIDrawingTest, TextAnchorsMapToFractionsOfTheRectangle) {
    // The fraction counts from the lower-left corner: x runs from 0 at the left to 1 at the right,
    // y from 0 at the bottom to 1 at the top.
    const std::pair<TextAnchor, Vector2> cases[] = {
        {TextAnchor::UpperLeft, {0, 1}},          {TextAnchor::UpperCenter, {0.5f, 1}},
        {TextAnchor::UpperRight, {1, 1}},         {TextAnchor::MiddleLeft, {0, 0.5f}},
        {TextAnchor::MiddleCenter, {0.5f, 0.5f}}, {TextAnchor::MiddleRight, {1, 0.5f}},
        {TextAnchor::LowerLeft, {0, 0}},          {TextAnchor::LowerCenter, {0.5f, 0}},
        {TextAnchor::LowerRight, {1, 0}},
    };
    Ref<Text> text;
    LoadScene([&](Scene&) {
        text = MakeRect("T", *MakeHud(), {540, 960}, {200, 100})->AddComponent<Text>();
        // The text must not be empty, since an empty Text yields no item whose alignment could be
        // read.
        text->text = "x";
    });
    for (auto [anchor, fraction] : cases) {
        text->alignment = anchor;
        // The item is built anew on each call, so a changed alignment shows without reloading the
        // scene or running a frame.
        EXPECT_EQ(UIDrawing::ItemFor(*text)->textAlignment, fraction) << static_cast<int>(anchor);
    }
}

TEST_F(UIDrawingTest, OnceInstalledEveryRenderedFrameCarriesTheUi) {
    LoadScene([&](Scene&) {
        auto hud = MakeHud();
        MakeImage("A", *hud, {100, 100}, {50, 50});
        MakeImage("B", *hud, {300, 100}, {50, 50});
    });
    auto& server = RenderWorld::Current().AttachServer<HeadlessRenderServer>();
    Frames(1);
    // The scene already holds two images, but nothing hands them to the server until the drawing
    // is installed.
    EXPECT_EQ(server.lastFrame().uiDraws, 0);
    UIDrawing::Install(engine_);
    UIDrawing::Install(engine_);  // once per context, however often asked
    Frames(1);
    // One draw for each image; two active installations would have given 4.
    EXPECT_EQ(server.lastFrame().uiDraws, 2);
}

}  // namespace
