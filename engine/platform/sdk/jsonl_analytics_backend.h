#pragma once
// The default analytics back end: appends one JSON line per SDK call to a file, e.g.
//   {"time": "2026-12-23T07:20:01Z", "gameTime": 2.03, "sdk": "gameAnalytics",
//    "call": "progression", "args": {"status": "start", "progression": "..."}}
// An unwritable file becomes one warning; later calls are dropped quietly, the game goes on.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/sdk/analytics_sdks.h"

namespace engine::sdk {

class JsonlAnalyticsBackend final : public GameAnalyticsSdk, public AttributionSdk, public SocialSdk {
public:
    explicit JsonlAnalyticsBackend(std::filesystem::path file) : file_(std::move(file)) {}

    void Initialize() override;
    void AddProgressionEvent(ProgressionStatus status, const std::string& progression) override;
    void Start() override;
    void TrackInAppEvent(const std::string& eventName,
                         const std::map<std::string, std::string>& parameters) override;
    bool IsInitialized() override { return socialInitialized_; }
    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override;

    // Installs one shared instance as all three SDKs of the current context.
    static void InstallInto(AnalyticsSdks& sdks, const std::filesystem::path& file);

private:
    void Append(const char* sdk, const char* call, nlohmann::ordered_json args);

    std::filesystem::path file_;
    bool socialInitialized_ = false;
    bool failed_ = false;
};

}  // namespace engine::sdk
