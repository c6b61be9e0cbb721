/*
 * Translates SDL's events into app events and passes them to the lifecycle from inside SDL's event
 * watch. AppEventOf does the translation without keeping state; the watch object registers itself
 * for its own lifetime and calls it for each event. The lifecycle and the input must outlive the
 * watch, which holds references to both.
 */
#include "engine/platform/sdl/sdl_app_events.h"

#include <SDL2/SDL.h>

#include "engine/core/input.h"

namespace engine {

std::optional<AppEvent> AppEventOf(const SDL_Event& event, bool pageVisibility) {
    if (event.type == SDL_APP_WILLENTERBACKGROUND) return AppEvent::Background;
    if (event.type == SDL_APP_DIDENTERFOREGROUND) return AppEvent::Foreground;
    if (event.type != SDL_WINDOWEVENT) return std::nullopt;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            return AppEvent::Minimise;
        case SDL_WINDOWEVENT_RESTORED:
            return AppEvent::Restore;
        // With pageVisibility false, hiding yields no event, so a desktop minimise is not handled
        // twice.
        case SDL_WINDOWEVENT_HIDDEN:
            return pageVisibility ? std::optional(AppEvent::Minimise) : std::nullopt;
        case SDL_WINDOWEVENT_SHOWN:
            return pageVisibility ? std::optional(AppEvent::Restore) : std::nullopt;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return AppEvent::FocusLost;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return AppEvent::FocusGained;
        default:
            return std::nullopt;
    }
}

SdlAppEventWatch::SdlAppEventWatch(AppLifecycle& lifecycle, InputState& input, bool pageVisibility)
    : lifecycle_(lifecycle), input_(input), pageVisibility_(pageVisibility) {
    SDL_AddEventWatch(&SdlAppEventWatch::OnEvent, this);
}

SdlAppEventWatch::~SdlAppEventWatch() {
    // SDL finds the watch by function and pointer together, so both must match the registration.
    SDL_DelEventWatch(&SdlAppEventWatch::OnEvent, this);
}

int SdlAppEventWatch::OnEvent(void* self, SDL_Event* event) {
    auto& watch = *static_cast<SdlAppEventWatch*>(self);
    if (auto app = AppEventOf(*event, watch.pageVisibility_)) watch.lifecycle_.Handle(*app, watch.input_);
    return 0;  // the event stays in the queue for everyone else
}

}  // namespace engine
