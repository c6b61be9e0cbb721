/*
 * Checks which UI graphics a screen point hits and in what order. The tests build small canvases
 * through the fixture, query them by point and compare the names that come back, topmost first,
 * which is the reverse of the order the canvas draws in. Between them they cover stacking within a
 * canvas, graphics that are left out, the hit area under scale, shape, rotation and pivot,
 * stacking between canvases, and queries that throw. Canvas units equal screen pixels here, so
 * child and parent positions can simply be added up by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace engine;
using Names = std::vector<std::string>;

namespace {

class RaycastTest : public testing_support::UiTest {};

// Bottom-most first, so for the same graphics this runs opposite to HitNames.
std::vector<std::string> DrawOrder(const Canvas& canvas) {
    std::vector<std::string> names;
    for (Graphic* g : canvas.GraphicsInDrawOrder()) names.push_back(g->gameObject().name);
    return names;
}

TEST_F(RaycastTest, LaterSiblingsAndChildrenAreOnTopAndHitsComeTopmostFirst) {
    Ref<GameObject> hud;
    LoadScene([&](Scene&) {
        hud = MakeHud();
        hud->AddComponent<Image>();  // no RectTransform on the canvas object: never hit
        // A spans 100 to 500 on both axes and A1 250 to 350; B spans 300 to 700, and B1, offset by
        // -150 from B's centre, 300 to 400.
        auto a = MakeImage("A", *hud, {300, 300}, {400, 400});
        MakeImage("A1", a->gameObject(), {0, 0}, {100, 100});
        auto b = MakeImage("B", *hud, {500, 500}, {400, 400});
        MakeImage("B1", b->gameObject(), {-150, -150}, {100, 100});
    });
    EXPECT_EQ(DrawOrder(*hud->GetComponent<Canvas>()), (Names{"A", "A1", "B", "B1"}));
    EXPECT_EQ(HitNames({380, 380}), (Names{"B1", "B", "A"}));  // beside A1, under B1
    // The point is exactly the lower-left corner of both B and B1. They still count as hit because
    // the minimum edges belong to a rectangle.
    EXPECT_EQ(HitNames({300, 300}), (Names{"B1", "B", "A1", "A"}));
    EXPECT_EQ(HitNames({150, 150}), (Names{"A"}));
    EXPECT_EQ(HitNames({1000, 1800}), Names{});

    auto hits = UI::RaycastAll({300, 300});
    ASSERT_EQ(hits.size(), 4u);
    // A larger depth means nearer the top, so depth falls along the list.
    EXPECT_GT(hits[0].depth, hits[1].depth);
    EXPECT_EQ(hits[0].graphic->gameObject().name, "B1");
    // Draw order follows the hierarchy as it is now.
    hud->transform().Find("A")->SetSiblingIndex(1);
    // With A moved behind B in the sibling list the draw order becomes B, B1, A, A1. The hits
    // reverse that, and A1 moves along with its parent.
    EXPECT_EQ(HitNames({300, 300}), (Names{"A1", "A", "B1", "B"}));
}

TEST_F(RaycastTest, SkippedGraphicsNeitherHitNorBlockAndHiddenOnesAreNotDrawn) {
    Ref<GameObject> hud;
    LoadScene([&](Scene&) {
        hud = MakeHud();
        MakeImage("Back", *hud, {500, 500}, {200, 200});
        // These widgets all cover the same square as Back and come later in the hierarchy, so one
        // that wrongly took part would show up ahead of Back in the hits.
        MakeImage("Disabled", *hud, {500, 500}, {200, 200})->SetEnabled(false);
        MakeImage("Inactive", *hud, {500, 500}, {200, 200})->gameObject().SetActive(false);
        auto parent = MakeRect("InactiveParent", *hud, {500, 500}, {200, 200});
        MakeImage("UnderInactive", *parent, {0, 0}, {200, 200});
        parent->SetActive(false);
        // A graphic that is no raycast target is still drawn. That is why NoTarget is in the draw
        // order below but not among the hits, and why Back is reached through it.
        MakeImage("NoTarget", *hud, {500, 500}, {200, 200})->raycastTarget = false;
    });
    EXPECT_EQ(HitNames({500, 500}), (Names{"Back"}));
    EXPECT_EQ(DrawOrder(*hud->GetComponent<Canvas>()), (Names{"Back", "NoTarget"}));

    hud->transform().Find("Inactive")->gameObject().SetActive(true);
    // Inactive is a later sibling than Back, so once it is active again it lands on top.
    EXPECT_EQ(HitNames({500, 500}), (Names{"Inactive", "Back"}));
    // Switching off the canvas's raycaster removes the whole canvas from the query, although its
    // graphics remain enabled.
    hud->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    EXPECT_EQ(HitNames({500, 500}), Names{});
}

TEST_F(RaycastTest, AreaIsSizeTimesLossyScaleAndZeroScaleLeavesNone) {
    struct Case {
        const char* name;
        Vector3 ownScale;
        Vector3 parentScale;
        Vector2 point;
        bool hit;
    };
    // The Orb is 100 wide and centred on 500, so unscaled it spans 450 to 550: 540 is inside and
    // 580 is not. At scale 2, its own or its parent's, it spans 400 to 600 and 580 is inside. A
    // zero in x or y leaves no area even at the centre, while a zero in z does not matter. A
    // negative scale mirrors the square onto itself.
    const Case cases[] = {
        {"unscaled inside", {1, 1, 1}, {1, 1, 1}, {540, 540}, true},
        {"unscaled outside", {1, 1, 1}, {1, 1, 1}, {580, 540}, false},
        {"own scale 2 grows it", {2, 2, 2}, {1, 1, 1}, {580, 540}, true},
        {"parent scale 2 grows it", {1, 1, 1}, {2, 2, 1}, {580, 540}, true},
        {"zero scale, centre", {0, 0, 0}, {1, 1, 1}, {500, 500}, false},
        {"zero y scale", {1, 0, 1}, {1, 1, 1}, {500, 500}, false},
        {"zero parent scale", {1, 1, 1}, {0, 0, 0}, {500, 500}, false},
        {"zero z scale only", {1, 1, 0}, {1, 1, 1}, {500, 500}, true},
        {"mirrored", {-1, 1, 1}, {1, 1, 1}, {540, 540}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs a fresh scene: an Orb left over from an earlier case would cover (500,
        // 500) and turn the zero-scale misses into hits.
        LoadScene([&](Scene&) {
            auto hud = MakeHud();
            auto parent = MakeRect("Parent", *hud, {500, 500}, {10, 10});
            parent->transform().SetLocalScale(c.parentScale);
            MakeImage("Orb", *parent, {0, 0}, {100, 100})->transform().SetLocalScale(c.ownScale);
        });
        EXPECT_EQ(!HitNames(c.point).empty(), c.hit);
    }
}

TEST_F(RaycastTest, EllipsesAndRingsAreHitOnlyWhereDrawnAndRotationIsFollowed) {
    struct Case {
        const char* name;
        ImageShape shape;
        Vector2 size;
        float rotationZ;
        Vector2 point;
        bool hit;
    };
    // A 200 by 100 ellipse has half-sizes 100 and 50. The point (590, 540) is 0.9 and 0.8 of them
    // away, and 0.81 + 0.64 = 1.45 exceeds 1, so it misses although the rectangle contains it. The
    // minimum edges are inside and the maximum edge is outside. Turned by 45 degrees, the square
    // reaches about 70.7 straight up but just 50 along the diagonal, so (500, 565) hits and (545,
    // 545), about 63.6 away, misses. On the ring, 590 is at 0.9 of the half-size and 560 at 0.6,
    // inside the hole.
    const Case cases[] = {
        {"rect centre", ImageShape::Rectangle, {200, 100}, 0, {500, 500}, true},
        {"ellipse centre", ImageShape::Ellipse, {200, 100}, 0, {500, 500}, true},
        {"rect near corner", ImageShape::Rectangle, {200, 100}, 0, {590, 540}, true},
        {"ellipse near corner", ImageShape::Ellipse, {200, 100}, 0, {590, 540}, false},
        {"ellipse along the long axis", ImageShape::Ellipse, {200, 100}, 0, {595, 500}, true},
        {"ellipse beyond the short axis", ImageShape::Ellipse, {200, 100}, 0, {500, 555}, false},
        {"rect min edge", ImageShape::Rectangle, {200, 100}, 0, {400, 450}, true},
        {"rect max edge", ImageShape::Rectangle, {200, 100}, 0, {600, 500}, false},
        {"square, corner direction", ImageShape::Rectangle, {100, 100}, 0, {545, 545}, true},
        {"rotated square, corner direction", ImageShape::Rectangle, {100, 100}, 45, {545, 545}, false},
        {"rotated square, its corner", ImageShape::Rectangle, {100, 100}, 45, {500, 565}, true},
        {"zero size", ImageShape::Ellipse, {0, 0}, 0, {500, 500}, false},
        // A ring's band is the outer quarter of its half-size by default.
        {"ring on its band", ImageShape::Ring, {200, 100}, 0, {590, 500}, true},
        {"ring in its hole", ImageShape::Ring, {200, 100}, 0, {560, 500}, false},
        {"ring beyond its band", ImageShape::Ring, {200, 100}, 0, {590, 540}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadScene([&](Scene&) {
            auto hud = MakeHud();
            MakeImage("Orb", *hud, {500, 500}, c.size, c.shape)
                ->transform()
                .SetLocalEulerAngles({0, 0, c.rotationZ});
        });
        EXPECT_EQ(!HitNames(c.point).empty(), c.hit);
    }
}

TEST_F(RaycastTest, DepthOfAScreenPositionIsIgnoredAndPivotPlacesTheRect) {
    Ref<Image> orb;
    LoadScene([&](Scene&) {
        auto hud = MakeHud();
        orb = MakeImage("Orb", *hud, {0, 0}, {100, 100});
        // The pivot is changed after the widget is placed, so the rectangle extends from the
        // position to the upper right instead of around it.
        orb->GetComponent<RectTransform>()->pivot = {0, 0};  // position is the bottom-left corner
    });
    // A follower places markers at (sx, sy, depth in front of the camera).
    orb->transform().SetPosition({700, 800, 37.5f});
    // The Orb now covers 700 to 800 by 800 to 900, so the next point, at x = 690, is 10 pixels too
    // far left.
    EXPECT_EQ(HitNames({750, 850}), (Names{"Orb"}));
    EXPECT_EQ(HitNames({690, 850}), Names{});
    EXPECT_EQ(orb->GetComponent<RectTransform>()->screenRect(), Rect(700, 800, 100, 100));
}

TEST_F(RaycastTest, HigherSortingOrderCanvasesAreHitFirst) {
    LoadScene([&](Scene&) {
        auto overlay = MakeHud("Overlay");
        // Overlay is created first, so without this order it would be at the bottom rather than on
        // top.
        overlay->GetComponent<Canvas>()->sortingOrder = 1;
        MakeImage("Popup", *overlay, {500, 500}, {100, 100});
        auto hud = MakeHud("HUD");
        MakeImage("Orb", *hud, {500, 500}, {100, 100});
        auto later = MakeHud("Later");
        MakeImage("Badge", *later, {500, 500}, {100, 100});
    });
    // HUD and Later have equal sorting orders, and between equals the canvas created later is on
    // top. The hits are the reverse of the canvas draw order checked below.
    EXPECT_EQ(HitNames({500, 500}), (Names{"Popup", "Badge", "Orb"}));
    std::vector<std::string> canvases;
    for (Canvas* c : Canvas::RootCanvasesInDrawOrder()) canvases.push_back(c->gameObject().name);
    EXPECT_EQ(canvases, (Names{"HUD", "Later", "Overlay"}));
}

TEST_F(RaycastTest, BadQueriesAreClearErrors) {
    Ref<GameObject> loose;
    LoadScene([&](Scene&) {
        MakeHud();
        loose = GameObject::Create("Loose");
        // This object has a raycaster but no Canvas, and asking it directly is a logic error, not
        // an empty result.
        loose->AddComponent<GraphicRaycaster>();
    });
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(loose->GetComponent<GraphicRaycaster>()->Raycast(Vector2(1, 1)), std::logic_error);
    // A coordinate that is not a number is rejected outright instead of being reported as a miss.
    EXPECT_THROW(UI::RaycastAll({nan, 10}), std::invalid_argument);
}

}  // namespace
