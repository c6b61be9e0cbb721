#pragma once
// The default analytics back end: appends one JSON line per SDK call to a file, e.g.
//   {"time": "2026-12-23T07:20:01Z", "gameTime": 2.03, "sdk": "gameAnalytics",
//    "call": "progression", "args": {"status": "start", "progression": "..."}}
// An unwritable file (a full disk, a read-only directory) becomes one warning with the
// reason; later calls are dropped quietly, the game goes on.
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/platform/sdk/analytics_sdks.h"

namespace engine::sdk {

class JsonlAnalyticsBackend final : public GameAnalyticsSdk, public AttributionSdk, public SocialSdk {
public:
    // Past `maximumFileBytes` the file is renamed to PreviousFile() (replacing the one there)
    // and a new one begins.
    static constexpr std::size_t kMaximumFileBytes = std::size_t{8} << 20;
    explicit JsonlAnalyticsBackend(std::filesystem::path file,
                                   std::size_t maximumFileBytes = kMaximumFileBytes)
        : file_(std::move(file)), maximumFileBytes_(maximumFileBytes) {}
    // "analytics.jsonl" -> "analytics.1.jsonl".
    static std::filesystem::path PreviousFile(const std::filesystem::path& file);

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
    // Appends the whole text, or says why it could not.
    std::optional<std::string> Write(const std::string& text);

    std::filesystem::path file_;
    std::size_t maximumFileBytes_;
    long long size_ = -1;  // of the file, once known
    bool socialInitialized_ = false;
    bool failed_ = false;
};

}  // namespace engine::sdk
