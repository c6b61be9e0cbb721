#pragma once
// Turns SDL events into the engine's raw input. The primary pointer is the mouse's left
// button or the first finger down, whichever comes first; while one holds it the other is
// ignored, and so are the mouse events SDL makes up from touches. Positions become pixels
// of the drawable from its bottom-left corner (pixel centres), whatever the window's scale.
#include <SDL2/SDL_events.h>

#include "engine/core/input.h"

namespace engine {

class SdlInputTranslator {
public:
    // Window size in SDL's window coordinates and drawable size in pixels; they differ on
    // high-density screens.
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    // Queues what the event means for the engine; other events are ignored.
    void Handle(const SDL_Event& event, InputState& input);
    // Focus lost: keys are no longer known to be held.
    void ReleaseKeys(InputState& input);

    bool pointerHeld() const { return holder_ != Holder::None; }

private:
    enum class Holder { None, Mouse, Touch };
    Vector2 FromWindow(float x, float y) const;
    Vector2 FromTouch(float x, float y) const;

    Holder holder_ = Holder::None;
    SDL_FingerID finger_ = 0;
    int windowWidth_ = 1, windowHeight_ = 1, drawableWidth_ = 1, drawableHeight_ = 1;
};

}  // namespace engine
