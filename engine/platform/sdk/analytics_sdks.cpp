/*
 * Holds the three analytics back ends of an engine context behind shared pointers. The constructor
 * fills them with one do-nothing object, so the accessors have something to dereference before
 * Install swaps in real ones. Current() finds the holder through the current engine.
 */
#include "engine/platform/sdk/analytics_sdks.h"

#include <stdexcept>

namespace engine::sdk {

namespace {

struct Silent final : GameAnalyticsSdk, AttributionSdk, SocialSdk {
    void Initialize() override {}
    void AddProgressionEvent(ProgressionStatus, const std::string&) override {}
    void Start() override {}
    void TrackInAppEvent(const std::string&, const std::map<std::string, std::string>&) override {}
    bool IsInitialized() override { return false; }
    // Calls back at once, so a caller that waits for initialisation still goes on.
    void Init(std::function<void()> done) override {
        if (done) done();
    }
    void ActivateApp() override {}
};

}  // namespace

AnalyticsSdks::AnalyticsSdks(Engine&) {
    auto silent = std::make_shared<Silent>();
    gameAnalytics_ = silent;
    attribution_ = silent;
    social_ = silent;
}

AnalyticsSdks& AnalyticsSdks::Current() {
    return Engine::Current().GetSystem<AnalyticsSdks>();
}

void AnalyticsSdks::Install(std::shared_ptr<GameAnalyticsSdk> gameAnalytics,
                            std::shared_ptr<AttributionSdk> attribution, std::shared_ptr<SocialSdk> social) {
    // All three are checked before the first assignment, so a rejected call leaves the previous
    // back ends in place.
    if (!gameAnalytics || !attribution || !social)
        throw std::invalid_argument("every analytics SDK needs a back end");
    gameAnalytics_ = std::move(gameAnalytics);
    attribution_ = std::move(attribution);
    social_ = std::move(social);
}

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached when the value is none of the enumerators, such as one cast from an integer.
    return "?";
}

}  // namespace engine::sdk
