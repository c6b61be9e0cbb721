/*
 * Checks how pointer presses and releases become button clicks. BuildHud loads a fresh button with
 * a counting listener, Pointer injects raw input, and running a frame lets the event system act on
 * it. The tests then compare the click count or the error log, so a frame must run between the
 * release and the check.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/input.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

class EventSystemTest : public testing_support::UiTest {
protected:
    // A 200 x 100 button at (540, 960) with a label inside it, and a panel drawn over its
    // right end.
    void BuildHud(bool secondEventSystem = false) {
        LoadScene([&](Scene&) {
            auto hud = MakeHud();
            if (secondEventSystem) GameObject::Create("EventSystem")->AddComponent<EventSystem>();
            auto image = MakeImage("Button", *hud, {540, 960}, {200, 100});
            button = image->gameObject().AddComponent<Button>();
            // The position is relative to the button, so the label is centred at x = 490 and
            // covers 460 to 520.
            MakeRect("Label", image->gameObject(), {-50, 0}, {60, 40})->AddComponent<Text>()->text = "Next";
            // Made after the button, so it is in front. It covers x = 615 to 665 and overlaps the
            // button's last 25 units, up to 640.
            MakeImage("Panel", *hud, {640, 960}, {50, 300});
        });
        // Each build makes a new button, so the listener has to be added again.
        button->onClick.Add([this] { ++clicks; });
    }
    static void Pointer(RawInputEvent::Kind kind, Vector2 at) { Input::Inject({kind, at}); }

    Ref<Button> button;
    int clicks = 0;
};

// Right of the label, which ends at 520, and left of the panel, which starts at 615, so the button
// itself is hit.
constexpr Vector2 kOnButton{560, 960};
constexpr Vector2 kOnLabel{490, 960};
// Inside both the button and the panel, so the result depends on which is in front.
constexpr Vector2 kOnPanel{630, 960};
constexpr Vector2 kOutside{100, 100};

TEST_F(EventSystemTest, AClickIsAPressAndAReleaseOverTheSameInteractableButton) {
    struct Case {
        const char* name;
        Vector2 down, up;
        bool sameFrame;
        bool interactable;
        bool secondEventSystem;
        int clicks;
    };
    const Case cases[] = {
        {"press and release on it", kOnButton, kOnButton, false, true, false, 1},
        {"on its label", kOnLabel, kOnButton, false, true, false, 1},
        {"in one frame", kOnButton, kOnButton, true, true, false, 1},
        {"released outside", kOnButton, kOutside, false, true, false, 0},
        {"pressed outside", kOutside, kOnButton, false, true, false, 0},
        {"released on the panel in front", kOnButton, kOnPanel, false, true, false, 0},
        {"the panel in front blocks", kOnPanel, kOnPanel, false, true, false, 0},
        {"not interactable", kOnButton, kOnButton, false, false, false, 0},
        {"two event systems click once", kOnButton, kOnButton, false, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        BuildHud(c.secondEventSystem);
        // Set after BuildHud, because that call replaces the button.
        button->interactable = c.interactable;
        Pointer(RawInputEvent::Kind::PointerDown, c.down);
        if (!c.sameFrame) Frames(1);
        // A press alone must not click, whether or not a frame has handled it yet.
        EXPECT_EQ(clicks, 0);
        Pointer(RawInputEvent::Kind::PointerUp, c.up);
        Frames(1);
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(EventSystemTest, ButtonThatStopsBeingInteractableWhileHeldIsNotClicked) {
    BuildHud();
    Pointer(RawInputEvent::Kind::PointerDown, kOnButton);
    Frames(1);
    // The press was accepted while the button was interactable, so this shows that the release
    // checks again.
    button->interactable = false;
    Pointer(RawInputEvent::Kind::PointerUp, kOnButton);
    Frames(1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, AFailingListenerIsLoggedAgainstTheButtonAndLaterClicksWork) {
    BuildHud();
    // Added after the counting listener. The returned handle is what Remove needs later.
    const auto failing = button->onClick.Add([] { throw std::runtime_error("level service missing"); });
    Pointer(RawInputEvent::Kind::PointerDown, kOnButton);
    Pointer(RawInputEvent::Kind::PointerUp, kOnButton);
    Frames(1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "level service missing"), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "HUD/Button"), 1);
    button->onClick.Remove(failing);
    Pointer(RawInputEvent::Kind::PointerDown, kOnButton);
    Pointer(RawInputEvent::Kind::PointerUp, kOnButton);
    Frames(1);
    // One from each click: the throwing listener did not cost the counting one its call.
    EXPECT_EQ(clicks, 2);
}

}  // namespace
