#pragma once
// SDL key symbols to the engine's key codes.
#include <SDL2/SDL_keycode.h>

#include <optional>

#include "engine/core/key_code.h"

namespace engine {

// nullopt for keys the engine does not know.
std::optional<KeyCode> KeyCodeFromSdl(SDL_Keycode key);

}  // namespace engine
