/*
 * Feeds mouse, touch and key events from SDL into an InputState. Handle uses holder_ to let one
 * device at a time press the pointer, and converts positions with the sizes last given to
 * SetSizes. SetSizes therefore has to be called before the first event and again after a resize.
 * Key presses are queued as events and also kept in the list of held keys until their release.
 */
#include "engine/platform/sdl/sdl_input_translator.h"

#include <SDL2/SDL_touch.h>

#include <algorithm>

#include "engine/platform/sdl/sdl_key_map.h"

namespace engine {

void SdlInputTranslator::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    // At least 1, because FromWindow divides by the window size and a size of 0 may be reported.
    windowWidth_ = std::max(1, windowWidth);
    windowHeight_ = std::max(1, windowHeight);
    drawableWidth_ = std::max(1, drawableWidth);
    drawableHeight_ = std::max(1, drawableHeight);
}

// Scales the centre of a window pixel and flips y. With a 540x960 window on a 1080x1920 drawable,
// (0, 0) gives x = 0.5 * 2 = 1 and y = 1920 - 0.5 * 2 = 1919.
Vector2 SdlInputTranslator::FromWindow(float x, float y) const {
    const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
    const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
    return {(x + 0.5f) * sx, static_cast<float>(drawableHeight_) - (y + 0.5f) * sy};
}

// On a drawable 1920 high, a touch at y = 0.25 lands at 0.75 * 1920 = 1440 from the bottom.
Vector2 SdlInputTranslator::FromTouch(float x, float y) const {
    // Touch positions are 0..1 across the window, top-down.
    return {x * static_cast<float>(drawableWidth_), (1.f - y) * static_cast<float>(drawableHeight_)};
}

void SdlInputTranslator::Handle(const SDL_Event& e, InputState& input) {
    auto queue = [&](RawInputEvent::Kind kind, Vector2 p) { input.Queue({kind, p, KeyCode::None}); };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (holder_ != Holder::None) break;
            holder_ = Holder::Mouse;
            queue(RawInputEvent::Kind::PointerDown,
                  FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            // Hovering moves the pointer too, as a mouse does in common engines.
            if (e.motion.which == SDL_TOUCH_MOUSEID || holder_ == Holder::Touch) break;
            queue(RawInputEvent::Kind::PointerMove,
                  FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            // The release of a press that was ignored, because a finger held the pointer, must be
            // ignored as well.
            if (holder_ != Holder::Mouse) break;
            holder_ = Holder::None;
            queue(RawInputEvent::Kind::PointerUp,
                  FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_FINGERDOWN:
            if (holder_ != Holder::None) break;
            holder_ = Holder::Touch;
            // Motion and release are matched against this id, so a second finger can neither move
            // nor release the pointer.
            finger_ = e.tfinger.fingerId;
            queue(RawInputEvent::Kind::PointerDown, FromTouch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            if (holder_ != Holder::Touch || e.tfinger.fingerId != finger_) break;
            queue(RawInputEvent::Kind::PointerMove, FromTouch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (holder_ != Holder::Touch || e.tfinger.fingerId != finger_) break;
            holder_ = Holder::None;
            queue(RawInputEvent::Kind::PointerUp, FromTouch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_KEYDOWN: {
            // Auto-repeat would otherwise queue a new press while the key is simply held.
            if (e.key.repeat) break;
            const auto key = KeyCodeFromSdl(e.key.keysym.sym);
            if (!key) break;
            input.Queue({RawInputEvent::Kind::Key, {0, 0}, *key});
            // The list holds a key once, even if a second key that maps to the same code goes
            // down.
            if (std::find(input.keysHeld.begin(), input.keysHeld.end(), *key) == input.keysHeld.end())
                input.keysHeld.push_back(*key);
            break;
        }
        case SDL_KEYUP: {
            const auto key = KeyCodeFromSdl(e.key.keysym.sym);
            if (key) std::erase(input.keysHeld, *key);
            break;
        }
        default:
            break;
    }
}

// The release of a key may go to another window once focus is lost, which would leave it held
// here. The pointer's holder is not changed.
void SdlInputTranslator::ReleaseKeys(InputState& input) {
    input.keysHeld.clear();
}

}  // namespace engine
