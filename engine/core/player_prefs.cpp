/*
 * Forwards static preference calls to the store owned by the current engine context, keeping no
 * state of its own. Setters and deletes change only memory; Save writes the changes to disk and
 * turns exceptions into a logged error and false.
 */
#include "engine/core/player_prefs.h"

#include <exception>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"

namespace engine {
namespace {
// Looked up on each call, so a change of current engine is followed.
Preferences& P() {
    return Engine::Current().preferences();
}
}  // namespace

bool PlayerPrefs::HasKey(const std::string& key) {
    return P().HasKey(key);
}
int PlayerPrefs::GetInt(const std::string& key, int d) {
    return P().GetInt(key, d);
}
std::optional<int> PlayerPrefs::GetStoredInt(const std::string& key) {
    if (auto value = P().FindInt(key)) return value;
    // FindInt is empty for both a missing key and a wrong type; HasKey separates them, so a stored
    // float 2.5 warns while an absent key stays silent.
    if (P().HasKey(key)) Log::Warning("stored preference \"{}\" is not an integer; using the default", key);
    return std::nullopt;
}
float PlayerPrefs::GetFloat(const std::string& key, float d) {
    return P().GetFloat(key, d);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& d) {
    return P().GetString(key, d);
}
void PlayerPrefs::SetInt(const std::string& key, int value) {
    P().SetInt(key, value);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    P().SetFloat(key, value);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    P().SetString(key, value);
}
void PlayerPrefs::DeleteKey(const std::string& key) {
    P().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    P().DeleteAll();
}

bool PlayerPrefs::Save() {
    try {
        // Flush returns early when nothing changed or the store is read-only, which also yields
        // true.
        P().Flush();
        return true;
    } catch (const std::exception& e) {
        // The values stay in memory (and dirty): a later save may still succeed.
        Log::Error("stored preferences were not saved: {}", e.what());
        return false;
    }
}

}  // namespace engine
