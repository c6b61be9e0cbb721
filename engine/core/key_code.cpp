/*
 * Translates between key codes and their script names through one table in enum order. Names are
 * found by a linear search, codes by direct indexing after a range check.
 */
#include "engine/core/key_code.h"

#include <array>

namespace engine {

namespace {

// Indexed by the enum value; must follow the enum order exactly (checked below).
// clang-format off
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Space", "Escape", "Return", "Tab", "Backspace",
    "Up", "Down", "Left", "Right",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// clang-format on

static_assert(kNames[static_cast<int>(KeyCode::A)] == "A");
// These checks pin the start of each group, so a missing or extra name before it stops the build.
// Order inside a group has to be kept by hand.
static_assert(kNames[static_cast<int>(KeyCode::Alpha0)] == "0");
static_assert(kNames[static_cast<int>(KeyCode::Space)] == "Space");
static_assert(kNames[static_cast<int>(KeyCode::UpArrow)] == "Up");
static_assert(kNames[static_cast<int>(KeyCode::F1)] == "F1");
// Too short a list would leave empty names at the end, which this catches.
static_assert(kNames.back() == "F12");

constexpr char AsciiLower(char c) {
    // 'Q' is 16 past 'A' and becomes 'q'; other bytes pass unchanged, whatever the locale.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // Keeps "F1" from matching "F10" and keeps b[i] in range.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    // Start past None: it is not a key anyone can press.
    for (int i = 1; i < kKeyCodeCount; ++i) {
        if (EqualsIgnoringCase(name, kNames[static_cast<std::size_t>(i)])) return static_cast<KeyCode>(i);
    }
    return std::nullopt;
}

std::string_view KeyCodeName(KeyCode key) {
    const int index = static_cast<int>(key);
    if (index < 0 || index >= kKeyCodeCount) return {};
    return kNames[static_cast<std::size_t>(index)];
}

}  // namespace engine
