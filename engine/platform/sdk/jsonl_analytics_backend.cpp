#include "engine/platform/sdk/jsonl_analytics_backend.h"

#include <chrono>
#include <ctime>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine::sdk {

namespace {

std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

}  // namespace

void JsonlAnalyticsBackend::Append(const char* sdk, const char* call, nlohmann::ordered_json args) {
    if (failed_) return;
    nlohmann::ordered_json line;
    line["time"] = UtcNow();
    line["gameTime"] = Engine::HasCurrent() ? Time::timeAsDouble() : 0.0;
    line["sdk"] = sdk;
    line["call"] = call;
    line["args"] = std::move(args);
    std::ofstream out(file_, std::ios::app);
    if (out) out << line.dump() << "\n";
    if (!out) {
        failed_ = true;
        Log::Warning("analytics lines cannot be written to {}; analytics are off for this run",
                     file_.string());
    }
}

void JsonlAnalyticsBackend::Initialize() {
    Append("gameAnalytics", "initialize", nlohmann::ordered_json::object());
}

void JsonlAnalyticsBackend::AddProgressionEvent(ProgressionStatus status, const std::string& progression) {
    Append("gameAnalytics", "progression",
           {{"status", ProgressionStatusName(status)}, {"progression", progression}});
}

void JsonlAnalyticsBackend::Start() {
    Append("attribution", "start", nlohmann::ordered_json::object());
}

void JsonlAnalyticsBackend::TrackInAppEvent(const std::string& eventName,
                                            const std::map<std::string, std::string>& parameters) {
    Append("attribution", "inAppEvent", {{"event", eventName}, {"parameters", parameters}});
}

void JsonlAnalyticsBackend::Init(std::function<void()> onInitComplete) {
    Append("social", "init", nlohmann::ordered_json::object());
    socialInitialized_ = true;
    if (onInitComplete) onInitComplete();
}

void JsonlAnalyticsBackend::ActivateApp() {
    Append("social", "activateApp", nlohmann::ordered_json::object());
}

void JsonlAnalyticsBackend::InstallInto(AnalyticsSdks& sdks, const std::filesystem::path& file) {
    auto backend = std::make_shared<JsonlAnalyticsBackend>(file);
    sdks.Install(backend, backend, backend);
}

}  // namespace engine::sdk
