#pragma once
// Formats the level events and forwards them to the game-analytics, attribution and social
// SDKs of the current engine context.
#include <map>
#include <string>

namespace Code::Runtime::Analytics {

class VantrelAnalytics {
public:
    static constexpr const char* Sender = "Vantrel Analytics_";
    static constexpr const char* LevelStarted = "LevelStarted_";
    static constexpr const char* LevelComplete = "LevelComplete_";
    static constexpr const char* LevelFailed = "LevelRestart_";

    static void Initialize();
    static void LogLevelStart(int index);
    static void LogLevelComplete(int index);
    static void LogLevelRestart(int index);

    // Reused for every attribution event; cleared and refilled each time.
    static std::map<std::string, std::string>& EventParameters();

private:
    static void SocialInitCallback();
};

}  // namespace Code::Runtime::Analytics
