#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Keyboard keys the engine knows. The order is fixed (input state tables are indexed by it); add new keys
// at the end.
// clang-format off
enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Escape, Return, Tab, Backspace,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
// clang-format on

// Number of KeyCode values, None included; sized for tables indexed by static_cast<int>(key).
inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::F12) + 1;

// Looks up a key by the name used in scripts and config: "A".."Z", "0".."9", "Space", "Escape", "Return",
// "Tab", "Backspace", "Up", "Down", "Left", "Right", "F1".."F12". ASCII case is ignored. "None" and
// anything else give nullopt, so a script can never name "no key".
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

// The canonical name of a key, as accepted by KeyCodeFromName ("None" for KeyCode::None, "" for a value
// outside the enum).
std::string_view KeyCodeName(KeyCode key);

}  // namespace engine
