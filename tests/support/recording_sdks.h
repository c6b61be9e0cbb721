/*
 * Plays three SDK roles with one object, so calls to all of them land in a single list in the
 * order they were made. Install() gives the same shared object to the engine for each role and to
 * the test, which reads the list afterwards.
 */
#pragma once
// Analytics SDK back end that records every call as one line, for tests.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sdk/analytics_sdks.h"

namespace testing_support {

class RecordingSdks final : public engine::sdk::GameAnalyticsSdk,
                            public engine::sdk::AttributionSdk,
                            public engine::sdk::SocialSdk {
public:
    std::vector<std::string> calls;
    // Set to false before Init() to play a failed start: the callback still runs, but
    // IsInitialized() stays false.
    bool socialInitSucceeds = true;

    void Initialize() override { calls.push_back("gameAnalytics.initialize"); }
    void AddProgressionEvent(engine::sdk::ProgressionStatus status, const std::string& progression) override {
        calls.push_back(std::string("gameAnalytics.progression ") +
                        engine::sdk::ProgressionStatusName(status) + " " + progression);
    }
    void Start() override { calls.push_back("attribution.start"); }
    void TrackInAppEvent(const std::string& name,
                         const std::map<std::string, std::string>& parameters) override {
        std::string line = "attribution.event " + name;
        // The map iterates in key order, so the line does not depend on the order of insertion:
        // b=2 and a=1 give " a=1 b=2".
        for (auto& [k, v] : parameters) line += " " + k + "=" + v;
        calls.push_back(line);
    }
    bool IsInitialized() override { return socialInitialized_; }
    void Init(std::function<void()> done) override {
        calls.push_back("social.init");
        socialInitialized_ = socialInitSucceeds;
        if (done) done();
    }
    void ActivateApp() override { calls.push_back("social.activateApp"); }

    // Installs a fresh recorder into the current engine context.
    static std::shared_ptr<RecordingSdks> Install() {
        auto r = std::make_shared<RecordingSdks>();
        engine::sdk::AnalyticsSdks::Current().Install(r, r, r);
        return r;
    }
    int Count(const std::string& fragment) const {
        int n = 0;
        // Adds one per matching call, however often the fragment occurs in it.
        for (auto& c : calls) n += c.find(fragment) != std::string::npos;
        return n;
    }

private:
    bool socialInitialized_ = false;
};

}  // namespace testing_support
