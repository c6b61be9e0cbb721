/*
 * Translates SDL key symbols to engine key codes: letters, digits and function keys by their
 * distance from the start of their range, the rest through a switch.
 */
#include "engine/platform/sdl/sdl_key_map.h"

namespace engine {

std::optional<KeyCode> KeyCodeFromSdl(SDL_Keycode key) {
    // Needs the engine's codes to run in the same unbroken order as SDL's. SDLK_c - SDLK_a is 2,
    // so the result is KeyCode::A + 2.
    auto offset = [](KeyCode first, int n) { return static_cast<KeyCode>(static_cast<int>(first) + n); };
    if (key >= SDLK_a && key <= SDLK_z) return offset(KeyCode::A, key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return offset(KeyCode::Alpha0, key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return offset(KeyCode::F1, key - SDLK_F1);
    switch (key) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_RETURN:
        // The keypad's Enter counts as the main one, so the game cannot tell them apart.
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        default:
            return std::nullopt;
    }
}

}  // namespace engine
