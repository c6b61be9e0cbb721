/*
 * Feeds hand-made SDL events through the input translator and checks the pointer and key state a
 * frame would see, then checks how an SDL window opens with and without a display. Small builders
 * make the events, the translator applies them to an InputState, and Sample() turns what was
 * queued into that frame's presses and releases. The translator remembers across events which
 * pointer is holding, so the order of events is part of each pointer case. The window test changes
 * process-wide environment variables and relies on a guard object to restore them.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/sdl/sdl_input_translator.h"
#include "engine/platform/sdl/sdl_key_map.h"
#include "engine/platform/sdl/sdl_window.h"

namespace {

using engine::InputState;
using engine::KeyCode;
using engine::RawInputEvent;
using Kind = RawInputEvent::Kind;

// SDL_Event is a union, so the type decides which member gets filled. Anything but SDL_MOUSEMOTION
// is written as a button event, and `button` is ignored for motion. Passing SDL_TOUCH_MOUSEID as
// `which` marks the event as one SDL made from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// Unlike Mouse, x and y are fractions of the window from 0 to 1, not window points. The id ties a
// motion or release to the finger that went down.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

struct Seen {
    Kind kind;
    float x, y;
};

// Plays the events through one translator, so a press still holds when the next event arrives, and
// returns only the events that had a visible effect. Ignored events leave no entry, which is how
// the cases prove that something was ignored.
std::vector<Seen> PointerEvents(const std::vector<SDL_Event>& events) {
    engine::SdlInputTranslator translator;
    // Window points and drawable pixels differ by a factor of 2 here, so code that mixes up the
    // two units gives wrong positions.
    translator.SetSizes(270, 480, 540, 960);
    std::vector<Seen> seen;
    for (const SDL_Event& e : events) {
        // A new InputState for each event keeps one event's flags and position from showing up in
        // the next event's result.
        InputState input;
        translator.Handle(e, input);
        // What one event queues shows in a sample of its own.
        input.Sample();
        // Press and release are tested before movement because they carry a position too. With
        // neither flag set, a position other than (0, 0) is the only sign of a move, so a case
        // must not expect a move that lands exactly there.
        if (input.pointerDown)
            seen.push_back({Kind::PointerDown, input.pointerPosition.x, input.pointerPosition.y});
        else if (input.pointerUp)
            seen.push_back({Kind::PointerUp, input.pointerPosition.x, input.pointerPosition.y});
        else if (input.pointerPosition != engine::Vector2(0, 0))
            seen.push_back({Kind::PointerMove, input.pointerPosition.x, input.pointerPosition.y});
    }
    return seen;
}

// Mouse positions are taken at the centre of the window point, hence the odd numbers: x 100
// becomes (100 + 0.5) * 2 = 201, and y 200 becomes 960 - (200 + 0.5) * 2 = 559. Touch fractions
// get no half-point shift: (0.25, 0.25) becomes 0.25 * 540 = 135 and (1 - 0.25) * 960 = 720.
TEST(SdlInput, MouseOrFirstFingerIsThePrimaryPointerInDrawablePixelsFromTheBottomLeft) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<Seen> expected;
    };
    const Case cases[] = {
        {"mouse press, drag, release; window points scale to pixels and y flips",
         {Mouse(SDL_MOUSEBUTTONDOWN, 0, 0), Mouse(SDL_MOUSEMOTION, 100, 200),
          Mouse(SDL_MOUSEBUTTONUP, 269, 479)},
         {{Kind::PointerDown, 1, 959}, {Kind::PointerMove, 201, 559}, {Kind::PointerUp, 539, 1}}},
        {"touch positions are fractions of the window, top-down",
         {Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f), Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f),
          Finger(SDL_FINGERUP, 7, 1, 1)},
         {{Kind::PointerDown, 135, 720}, {Kind::PointerMove, 270, 480}, {Kind::PointerUp, 540, 0}}},
        {"a second finger is ignored while the first holds",
         {Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f),
          Finger(SDL_FINGERMOTION, 2, 0.2f, 0.2f), Finger(SDL_FINGERUP, 2, 0.2f, 0.2f),
          Finger(SDL_FINGERUP, 1, 0.5f, 0.5f)},
         {{Kind::PointerDown, 270, 480}, {Kind::PointerUp, 270, 480}}},
        {"mouse events SDL makes from touches are not a second pointer",
         {Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), Mouse(SDL_MOUSEBUTTONDOWN, 135, 240, SDL_TOUCH_MOUSEID),
          Mouse(SDL_MOUSEMOTION, 10, 10, SDL_TOUCH_MOUSEID),
          Mouse(SDL_MOUSEBUTTONUP, 135, 240, SDL_TOUCH_MOUSEID)},
         {{Kind::PointerDown, 270, 480}}},
        {"a finger while the mouse holds, and other mouse buttons, change nothing",
         {Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f),
          Finger(SDL_FINGERUP, 1, 0.5f, 0.5f), Mouse(SDL_MOUSEBUTTONDOWN, 20, 20, 0, SDL_BUTTON_RIGHT),
          Mouse(SDL_MOUSEBUTTONUP, 20, 20, 0, SDL_BUTTON_RIGHT), Mouse(SDL_MOUSEBUTTONUP, 10, 10)},
         {{Kind::PointerDown, 21, 939}, {Kind::PointerUp, 21, 939}}},
        {"hovering moves the pointer without a press",
         {Mouse(SDL_MOUSEMOTION, 50, 50)},
         {{Kind::PointerMove, 101, 859}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto seen = PointerEvents(c.events);
        // ASSERT rather than EXPECT, since the loop below indexes both vectors with the same i. A
        // mismatch leaves the whole test, so later cases do not run.
        ASSERT_EQ(seen.size(), c.expected.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].kind, c.expected[i].kind) << i;
            EXPECT_FLOAT_EQ(seen[i].x, c.expected[i].x) << i;
            EXPECT_FLOAT_EQ(seen[i].y, c.expected[i].y) << i;
        }
    }
}

TEST(SdlInput, KeysGoDownOncePerPressAndAreHeldUntilReleasedOrFocusIsLost) {
    engine::SdlInputTranslator translator;
    InputState input;
    translator.Handle(Key(SDL_KEYDOWN, SDLK_r), input);
    translator.Handle(Key(SDL_KEYDOWN, SDLK_r, true), input);   // auto-repeat
    translator.Handle(Key(SDL_KEYDOWN, SDLK_CAPSLOCK), input);  // not an engine key
    // All three events fall into one sample, so R must be listed once although two key-down events
    // named it.
    input.Sample();
    EXPECT_EQ(input.keysDown, std::vector<KeyCode>{KeyCode::R});
    EXPECT_EQ(input.keysHeld, std::vector<KeyCode>{KeyCode::R});
    // A second sample with no new events ends the "down" state but not the "held" state.
    input.Sample();
    EXPECT_TRUE(input.keysDown.empty());
    EXPECT_EQ(input.keysHeld, std::vector<KeyCode>{KeyCode::R});
    // The release is visible in keysHeld without another Sample().
    translator.Handle(Key(SDL_KEYUP, SDLK_r), input);
    EXPECT_TRUE(input.keysHeld.empty());
    translator.Handle(Key(SDL_KEYDOWN, SDLK_F1), input);
    translator.ReleaseKeys(input);
    EXPECT_TRUE(input.keysHeld.empty());

    // The first and last letter, digit and function key catch a range that is off by one at either
    // end. The keypad's Enter shares KeyCode::Return with the main key. The first pair is spelled
    // out so that the braced ones after it take its type.
    for (auto [sym, key] : {std::pair{SDLK_a, KeyCode::A},
                            {SDLK_z, KeyCode::Z},
                            {SDLK_0, KeyCode::Alpha0},
                            {SDLK_9, KeyCode::Alpha9},
                            {SDLK_F1, KeyCode::F1},
                            {SDLK_F12, KeyCode::F12},
                            {SDLK_KP_ENTER, KeyCode::Return},
                            {SDLK_LEFT, KeyCode::LeftArrow}})
        EXPECT_EQ(engine::KeyCodeFromSdl(sym), key) << SDL_GetKeyName(sym);
    EXPECT_EQ(engine::KeyCodeFromSdl(SDLK_F13), std::nullopt);
}

// Sets environment variables for one test and puts them back.
class Environment {
public:
    // A null value unsets the variable instead of setting it.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied into a string before the change, because the pointer from getenv
        // may not survive a later setenv. nullopt records that the variable was not set, which
        // differs from being set to empty.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Undoes the changes newest first, so a name set twice ends at its first saved value. With X
    // unset, Set(X, a) and Set(X, b) save "unset" and "a"; going backwards restores "a", then
    // unsets X.
    ~Environment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(SdlWindow, AVisibleWindowWithoutADisplayIsANoDisplayErrorSayingHowToRunHeadless) {
    // Declared before the windows, so it is destroyed after them and the variables return only
    // once the offscreen window has closed.
    Environment env;
    env.Set("DISPLAY", nullptr);
    env.Set("WAYLAND_DISPLAY", nullptr);
    // A driver named in this variable could open a window without a display, and the expected
    // error would not come.
    env.Set("SDL_VIDEODRIVER", nullptr);
    // A try block instead of EXPECT_THROW, because the message has to be read as well. An
    // exception of another type is not caught here and fails the test.
    try {
        engine::SdlWindow window(engine::SdlWindowOptions{});
        FAIL() << "a window opened without a display";
    } catch (const engine::NoDisplayError& e) {
        EXPECT_NE(std::string(e.what()).find("--headless"), std::string::npos) << e.what();
    }
    // The offscreen driver needs none.
    engine::SdlWindowOptions offscreen;
    // The display variables are still unset at this point, so this window opens under the same
    // conditions that made the visible one fail.
    offscreen.offscreen = true;
    engine::SdlWindow window(offscreen);
    EXPECT_EQ(window.videoDriver(), "offscreen");
    int w = 0, h = 0;
    window.DrawableSize(w, h);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
}

}  // namespace
