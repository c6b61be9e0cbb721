#pragma once
// Settings for the whole process. At creation the service makes a run-time copy of each
// asset its container lists, overwrites the copy with the values stored at the last run and
// offers the copies by type; when it is destroyed it stores them and forgets them.
#include <memory>
#include <vector>

#include "engine/content/data_asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "runtime/service/settings_container.h"

namespace Vantrel::Runtime::Service {

class ConfigService : public engine::Component {
public:
    engine::Ref<SettingsContainer> settingsContainer;

    // The first copy that is a T (or derives from it); empty when there is none.
    template <typename T>
    static engine::Ref<T> Get() {
        for (const auto& source : _sources)
            if (auto* typed = dynamic_cast<T*>(source.get())) return engine::Ref<T>(typed);
        return {};
    }
    static bool IsInitialized() { return !_sources.empty(); }

    // Forgets every copy without storing it, so one test process can play many launches.
    static void ResetForTests() { _sources.clear(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void AddSettings(const engine::DataAsset& setting);

    // The copies belong to the process, not to a scene: they outlive scene loads, and
    // handles from Get() die when the list lets them go.
    static inline std::vector<std::unique_ptr<engine::DataAsset>> _sources;
};

}  // namespace Vantrel::Runtime::Service
