/*
 * Checks how SDL events become the engine's app events, first as a plain mapping and then live. A
 * table passes hand-built events through AppEventOf twice, once as a desktop window and once as a
 * web page. The second test pushes events into SDL's real queue while a watch is alive and reads
 * the effect from AppLifecycle, with an observer noting the order of what arrives.
 */
#include "engine/platform/sdl/sdl_app_events.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/input.h"

namespace {

using engine::AppEvent;

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event Plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// One event with the answer expected for each platform; nullopt means the event has no app meaning
// there.
struct AppEventCase {
    SDL_Event event;
    std::optional<AppEvent> desktop, page;
};

TEST(SdlAppEvents, EachEventMeansWhatItsPlatformMeansByIt) {
    const std::vector<AppEventCase> cases = {
        {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), AppEvent::Minimise, AppEvent::Minimise},
        {WindowEvent(SDL_WINDOWEVENT_RESTORED), AppEvent::Restore, AppEvent::Restore},
        {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), AppEvent::FocusLost, AppEvent::FocusLost},
        {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), AppEvent::FocusGained, AppEvent::FocusGained},
        // A desktop window shows when it opens: that is no return from the background.
        {WindowEvent(SDL_WINDOWEVENT_HIDDEN), std::nullopt, AppEvent::Minimise},
        {WindowEvent(SDL_WINDOWEVENT_SHOWN), std::nullopt, AppEvent::Restore},
        {WindowEvent(SDL_WINDOWEVENT_RESIZED), std::nullopt, std::nullopt},
        {Plain(SDL_APP_WILLENTERBACKGROUND), AppEvent::Background, AppEvent::Background},
        {Plain(SDL_APP_DIDENTERFOREGROUND), AppEvent::Foreground, AppEvent::Foreground},
        {Plain(SDL_APP_DIDENTERBACKGROUND), std::nullopt, std::nullopt},
        {Plain(SDL_KEYDOWN), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << c.event.type << " window event " << int(c.event.window.event));
        // The flag selects the page mapping: SDL_WINDOWEVENT_HIDDEN gives nullopt with false but
        // Minimise with true.
        EXPECT_EQ(engine::AppEventOf(c.event, false), c.desktop);
        EXPECT_EQ(engine::AppEventOf(c.event, true), c.page);
    }
}

// A hidden page runs no more frames: the pause (and its save) happens as the event is sent,
// before anything polls the queue, and the event still reaches the queue's readers.
TEST(SdlAppEvents, TheWatchPausesAsTheEventIsSentAndLeavesItQueued) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // An event left in the queue would be what the poll below returns instead of the hidden one.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    engine::Engine engine;
    auto& lifecycle = engine.GetSystem<engine::AppLifecycle>();
    std::vector<AppEvent> seen;
    lifecycle.SetObserver([&](AppEvent e) { seen.push_back(e); });
    {
        // Page mode is needed here, as hidden and shown mean nothing on a desktop. The inner scope
        // ends the watch before the last push.
        engine::SdlAppEventWatch watch(lifecycle, engine.input(), true);
        SDL_Event hidden = WindowEvent(SDL_WINDOWEVENT_HIDDEN);
        SDL_PushEvent(&hidden);
        EXPECT_TRUE(lifecycle.suspended());
        SDL_Event queued{};
        ASSERT_EQ(SDL_PollEvent(&queued), 1);
        EXPECT_EQ(queued.window.event, SDL_WINDOWEVENT_HIDDEN);
        SDL_Event shown = WindowEvent(SDL_WINDOWEVENT_SHOWN);
        SDL_PushEvent(&shown);
        EXPECT_FALSE(lifecycle.suspended());
    }
    SDL_Event minimised = WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    SDL_PushEvent(&minimised);  // the watch is gone
    EXPECT_FALSE(lifecycle.suspended());
    // Hidden gave Minimise and shown gave Restore. Polling added no second Minimise, and the push
    // after the scope added nothing.
    EXPECT_EQ(seen, (std::vector<AppEvent>{AppEvent::Minimise, AppEvent::Restore}));
    // The shown and minimised events were never polled, so they are dropped here.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
