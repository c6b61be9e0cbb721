#pragma once
// Stored preferences as game code reaches them: the current engine context's store.
#include <optional>
#include <string>

namespace engine {

class PlayerPrefs {
public:
    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue = 0);
    // The stored int, or empty when the key is missing. A value of another type is damaged
    // progress: one warning naming the key, and empty, so the caller keeps its default.
    static std::optional<int> GetStoredInt(const std::string& key);
    static float GetFloat(const std::string& key, float defaultValue = 0.f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the store atomically; a failure is logged as an error, the values stay in memory.
    // False (with the reason logged) when the store could not be written.
    static bool Save();
};

}  // namespace engine
