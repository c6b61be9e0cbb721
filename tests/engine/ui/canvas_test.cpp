/*
 * Checks how a Canvas maps its own units to screen pixels and how anchored widgets follow the
 * screen. Each test builds a HUD inside LoadScene, then reads back sizes, positions, hits or
 * errors, two of them after changing the screen or the settings. The scale factor links it all:
 * the canvas size is the screen size divided by it, and a canvas position times it is a screen
 * position.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/screen.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

class CanvasTest : public testing_support::UiTest {};

// The two ratios are width / 1080 and height / 1920. Match 0 takes the first and 1 the second;
// Expand takes the smaller and Shrink the larger. The 1080 x 2340 phone has ratios 1 and 1.21875,
// so Expand gives 1 even with match 1.
TEST_F(CanvasTest, ScaleRuleAndCanvasSize) {
    struct Case {
        const char* name;
        int width, height;
        CanvasScaleMode mode;
        float match;
        float scale;
        ScreenMatchMode matchMode = ScreenMatchMode::MatchWidthOrHeight;
    };
    const Case cases[] = {
        {"reference screen", 1080, 1920, CanvasScaleMode::ScaleWithScreenSize, 0, 1},
        {"half size window", 540, 960, CanvasScaleMode::ScaleWithScreenSize, 0, 0.5f},
        {"taller phone, match width", 1080, 2340, CanvasScaleMode::ScaleWithScreenSize, 0, 1},
        {"taller phone, match height", 1080, 2340, CanvasScaleMode::ScaleWithScreenSize, 1, 2340.f / 1920.f},
        // Geometric blend: sqrt(1536/1080 * 2048/1920).
        {"tablet, halfway", 1536, 2048, CanvasScaleMode::ScaleWithScreenSize, 0.5f, 1.2316831f},
        {"constant pixel size", 1080, 1920, CanvasScaleMode::ConstantPixelSize, 0, 2},
        // Expand: the smaller ratio, so the reference fits both ways (1440 x 1920 units).
        {"tablet, expand", 1536, 2048, CanvasScaleMode::ScaleWithScreenSize, 0, 2048.f / 1920.f,
         ScreenMatchMode::Expand},
        {"taller phone, expand", 1080, 2340, CanvasScaleMode::ScaleWithScreenSize, 1, 1,
         ScreenMatchMode::Expand},
        {"tablet, shrink", 1536, 2048, CanvasScaleMode::ScaleWithScreenSize, 0, 1536.f / 1080.f,
         ScreenMatchMode::Shrink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine_.screenWidth = c.width;
        engine_.screenHeight = c.height;
        Ref<Canvas> canvas;
        Ref<GameObject> widget;
        LoadScene([&](Scene&) {
            auto hud = MakeHud();
            canvas = hud->GetComponent<Canvas>();
            canvas->uiScaleMode = c.mode;
            canvas->matchWidthOrHeight = c.match;
            canvas->screenMatchMode = c.matchMode;
            // Set in every case, but only ConstantPixelSize uses it: 1080 x 1920 pixels then make
            // 540 x 960 units.
            canvas->scaleFactor = 2;
            widget = MakeRect("Widget", *hud, {0, 0}, {10, 10});
            widget->AddComponent<Image>();
        });
        EXPECT_NEAR(canvas->currentScaleFactor(), c.scale, 1e-5);
        EXPECT_NEAR(canvas->size().x, c.width / c.scale, 1e-2);
        EXPECT_NEAR(canvas->size().y, c.height / c.scale, 1e-2);
        // Canvas units in, screen pixels out: a widget at a screen point is hit there.
        widget->transform().SetPosition({300, 400, 0});
        EXPECT_NEAR(widget->transform().localPosition().x, 300 / c.scale, 1e-3);
        // The widget is 10 units wide, so 4 units right of its centre is inside and 6 is outside.
        // At scale 2 those are pixels 308 and 312, with the edge at 310.
        EXPECT_EQ(HitNames({300 + 4 * c.scale, 400}).size(), 1u);
        EXPECT_EQ(HitNames({300 + 6 * c.scale, 400}).size(), 0u);
    }
}

TEST_F(CanvasTest, AnchoredWidgetsFollowTheirEdgesWhenTheScreenChanges) {
    engine_.screenWidth = 1080;
    engine_.screenHeight = 2340;
    Ref<RectTransform> topBar, bottomBar, screen;
    LoadScene([&](Scene&) {
        auto hud = MakeHud();
        // Authored against 1080 x 1920.
        topBar = MakeRect("TopBar", *hud, {540, 1820}, {400, 80})->GetComponent<RectTransform>();
        // Held to the top edge, the bar keeps the offset 1820 - 1920 = -100, so on a canvas 2340
        // units high it sits at 2240.
        topBar->anchorMin = topBar->anchorMax = {0.5f, 1};
        bottomBar = MakeRect("BottomBar", *hud, {540, 100}, {400, 80})->GetComponent<RectTransform>();
        bottomBar->anchorMin = bottomBar->anchorMax = {0.5f, 0};
        screen = MakeRect("GameScreen", *hud, {540, 960}, {0, 0})->GetComponent<RectTransform>();
        // Anchors at opposite corners stretch the rectangle over the canvas, and the authored size
        // of 0 x 0 then adds nothing to it.
        screen->anchorMin = {0, 0};
        screen->anchorMax = {1, 1};
    });
    EXPECT_FLOAT_EQ(topBar->transform().position().y, 2240);
    EXPECT_FLOAT_EQ(bottomBar->transform().position().y, 100);
    EXPECT_EQ(screen->screenRect(), Rect(0, 0, 1080, 2340));
    EXPECT_EQ(topBar->anchoredPosition(), Vector2(0, -100));

    Screen::SetSize(1080, 1920);
    Frames(1);
    EXPECT_FLOAT_EQ(topBar->transform().position().y, 1820);
    EXPECT_EQ(screen->screenRect(), Rect(0, 0, 1080, 1920));
    Screen::SetSize(540, 960);  // same aspect: only the scale changes
    Frames(1);
    // The scale is 0.5 and the canvas is still 1920 units high: (1920 - 100) * 0.5 = 910.
    EXPECT_FLOAT_EQ(topBar->transform().position().y, 910);
    EXPECT_EQ(screen->screenRect(), Rect(0, 0, 540, 960));
}

TEST_F(CanvasTest, BadSettingsAreClearErrors) {
    Ref<Canvas> canvas;
    LoadScene([&](Scene&) { canvas = MakeHud()->GetComponent<Canvas>(); });
    canvas->matchWidthOrHeight = 1.5f;
    EXPECT_THROW(canvas->Refresh(), std::invalid_argument);
    // Back in range, so that the next throw can come only from the zero reference width.
    canvas->matchWidthOrHeight = 0;
    canvas->referenceResolution = {0, 1920};
    EXPECT_THROW(canvas->Refresh(), std::invalid_argument);
    // In the frame loop the error is logged against the canvas and the game goes on.
    Frames(1);
    // Exactly one: the direct Refresh calls threw to the test, and the single frame logged its own
    // failure.
    EXPECT_EQ(log_.Count(LogLevel::Error, "referenceResolution"), 1);
}

}  // namespace
