/*
 * Builds level event names and sends each one to the analytics and attribution SDKs and the log.
 * The three public level methods differ only in the constants they hand to LogLevelEvent.
 * Initialize starts the social and attribution SDKs, and the social one may finish later through a
 * callback.
 */
#include "runtime/service/analytics/vantrel_analytics.h"

#include <spdlog/fmt/fmt.h>

#include "engine/core/log.h"
#include "engine/core/static_state.h"
#include "engine/platform/sdk/analytics_sdks.h"

namespace Code::Runtime::Analytics {

using engine::sdk::AnalyticsSdks;
using engine::sdk::ProgressionStatus;

namespace {

std::map<std::string, std::string> eventParameters;
// Stands after the map in this file, so the map is constructed before its reset is registered.
const bool resetVantrelAnalytics = engine::StaticState::Register([] { eventParameters.clear(); });

void LogLevelEvent(const char* constant, int index, ProgressionStatus status, const char* attributionEvent) {
    // Index 3 with LevelStarted gives "Vantrel Analytics_LevelStarted_3".
    const std::string progression = fmt::format("{0}{1}{2}", VantrelAnalytics::Sender, constant, index);
    AnalyticsSdks& sdks = AnalyticsSdks::Current();
    sdks.gameAnalytics().AddProgressionEvent(status, progression);
    auto& parameters = VantrelAnalytics::EventParameters();
    // Names differ by level and kind, so without clearing, entries of earlier events would be sent
    // along with this one.
    parameters.clear();
    parameters.emplace(progression, progression);
    sdks.attribution().TrackInAppEvent(attributionEvent, parameters);
    engine::Log::Info("{}", progression);
}

}  // namespace

std::map<std::string, std::string>& VantrelAnalytics::EventParameters() {
    return eventParameters;
}

void VantrelAnalytics::Initialize() {
    auto& social = AnalyticsSdks::Current().social();
    // When already initialized, activation happens at once; otherwise it is left to
    // SocialInitCallback, which checks again because Init can fail.
    if (social.IsInitialized())
        social.ActivateApp();
    else
        social.Init(&VantrelAnalytics::SocialInitCallback);
    engine::Log::Info("Vantrel Analytics_ Initialized.");
    AnalyticsSdks::Current().attribution().Start();
}

void VantrelAnalytics::SocialInitCallback() {
    auto& social = AnalyticsSdks::Current().social();
    if (social.IsInitialized())
        social.ActivateApp();
    else
        engine::Log::Warning("Vantrel Analytics: Failed to Initialize the Facebook SDK");
}

void VantrelAnalytics::LogLevelStart(int index) {
    LogLevelEvent(LevelStarted, index, ProgressionStatus::Start, "af_level");
}

void VantrelAnalytics::LogLevelComplete(int index) {
    LogLevelEvent(LevelComplete, index, ProgressionStatus::Complete, "af_success");
}

// Sent with status Fail, though the name contains "LevelRestart_"; it shares its attribution event
// with level starts.
void VantrelAnalytics::LogLevelRestart(int index) {
    LogLevelEvent(LevelFailed, index, ProgressionStatus::Fail, "af_level");
}

}  // namespace Code::Runtime::Analytics
