#pragma once
// The analytics back ends the game reports to: a game-analytics SDK, an attribution SDK
// and a social SDK, as the small interfaces the game calls. Nothing here goes to a network;
// the default back end writes one JSON line per call (see JsonlAnalyticsBackend).
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/engine.h"

namespace engine::sdk {

enum class ProgressionStatus { Start, Complete, Fail };

class GameAnalyticsSdk {
public:
    virtual ~GameAnalyticsSdk() = default;
    virtual void Initialize() = 0;
    virtual void AddProgressionEvent(ProgressionStatus status, const std::string& progression) = 0;
};

class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;
    virtual void Start() = 0;
    virtual void TrackInAppEvent(const std::string& eventName,
                                 const std::map<std::string, std::string>& parameters) = 0;
};

class SocialSdk {
public:
    virtual ~SocialSdk() = default;
    virtual bool IsInitialized() = 0;
    // Calls `onInitComplete` when initialisation has finished (successfully or not).
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual void ActivateApp() = 0;
};

// The SDKs of the current engine context. Until a back end is installed, calls go nowhere
// (and the social SDK never reports itself initialised).
class AnalyticsSdks final : public EngineSystem {
public:
    explicit AnalyticsSdks(Engine&);
    static AnalyticsSdks& Current();

    GameAnalyticsSdk& gameAnalytics() { return *gameAnalytics_; }
    AttributionSdk& attribution() { return *attribution_; }
    SocialSdk& social() { return *social_; }

    void Install(std::shared_ptr<GameAnalyticsSdk> gameAnalytics, std::shared_ptr<AttributionSdk> attribution,
                 std::shared_ptr<SocialSdk> social);

private:
    std::shared_ptr<GameAnalyticsSdk> gameAnalytics_;
    std::shared_ptr<AttributionSdk> attribution_;
    std::shared_ptr<SocialSdk> social_;
};

const char* ProgressionStatusName(ProgressionStatus status);

}  // namespace engine::sdk
