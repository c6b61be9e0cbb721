// What the page (its tests, or a player's console) can read of the running game, since a page
// never exits to write --report or --dump: Module._orbdance_page_state() is the time, the
// scene, whether the game is paused in the background and its sound's state;
// Module._orbdance_page_dump() the active scene as --dump writes it;
// Module._orbdance_page_screen() what a person sees of the UI (engine::ReadScreen), small
// enough to read every few frames where a dump of the whole scene is not. Each returns JSON
// text that lives until the next call.
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/app_lifecycle.h"
#include "engine/platform/scene_dump.h"
#include "engine/ui/screen_reading.h"

namespace {

std::string& Text() {
    static std::string text;
    return text;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* orbdance_page_state() {
    nlohmann::ordered_json state = nullptr;
    if (engine::Engine::HasCurrent()) {
        engine::Engine& engine = engine::Engine::Current();
        const engine::TimeState& t = engine.time();
        const auto* lifecycle = engine.FindSystem<engine::AppLifecycle>();
        const auto* audio = engine.FindSystem<engine::AudioSystem>();
        state = {
            {"frames", t.frameCount},
            {"time", t.time},
            {"unscaledTime", t.unscaledTime},
            {"timeScale", t.timeScale},
            {"scene", {{"index", engine.activeScene().buildIndex()}, {"name", engine.activeScene().name()}}},
            {"suspended", lifecycle && lifecycle->suspended()},
            {"audioSuspended", audio && audio->suspended()},
            {"audioMuted", audio && audio->muted()}};
    }
    Text() = state.dump();
    return Text().c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* orbdance_page_dump() {
    Text() = engine::Engine::HasCurrent() ? engine::DumpScene(engine::Engine::Current().activeScene()).dump()
                                          : std::string("null");
    return Text().c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* orbdance_page_screen() {
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    if (engine::Engine::HasCurrent()) {
        for (const engine::ScreenItem& item : engine::ReadScreen())
            items.push_back({{"name", item.name},
                             {"rect", {item.rect.x, item.rect.y, item.rect.width, item.rect.height}},
                             {"round", item.round},
                             {"touchable", item.touchable},
                             {"alpha", item.alpha},
                             {"button", item.button},
                             {"text", item.text}});
    }
    Text() = items.dump();
    return Text().c_str();
}
