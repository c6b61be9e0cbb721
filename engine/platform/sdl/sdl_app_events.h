#pragma once
// What the window system, a phone or a browser does to the app, handed to the lifecycle from
// SDL's event watch: the moment SDL hears of it, not at the next frame. A phone about to put
// the app in the background, or a browser hiding the page, may not run another frame (a
// hidden page gets no animation frames at all), and the pause must have stored the
// preferences before then.
#include <SDL2/SDL_events.h>

#include <optional>

#include "engine/platform/app_lifecycle.h"

namespace engine {

class InputState;

// The app event an SDL event stands for. A hidden or shown window counts only where the
// video driver reports a hidden page that way (`pageVisibility`: SDL's browser driver); a
// desktop window also hides and shows when it opens and is minimised, which say so themselves.
std::optional<AppEvent> AppEventOf(const SDL_Event& event, bool pageVisibility);

class SdlAppEventWatch {
public:
    SdlAppEventWatch(AppLifecycle& lifecycle, InputState& input, bool pageVisibility);
    ~SdlAppEventWatch();
    SdlAppEventWatch(const SdlAppEventWatch&) = delete;
    SdlAppEventWatch& operator=(const SdlAppEventWatch&) = delete;

private:
    static int OnEvent(void* self, SDL_Event* event);

    AppLifecycle& lifecycle_;
    InputState& input_;
    bool pageVisibility_;
};

}  // namespace engine
