#include "runtime/service/config_service.h"

#include "engine/content/asset_instantiate.h"
#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/core/static_state.h"
#include "runtime/extensions/settings_asset_extension.h"

namespace Vantrel::Runtime::Service {

namespace {
const bool resetConfigService = engine::StaticState::Register([] { ConfigService::ResetForTests(); });
}  // namespace

void ConfigService::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    for (const auto& setting : settingsContainer->sources) AddSettings(*setting);
}

void ConfigService::OnDestroy() {
    for (const auto& copy : _sources) Extensions::SettingsAssetExtension::Save(*copy);
    _sources.clear();
}

void ConfigService::AddSettings(const engine::DataAsset& setting) {
    std::unique_ptr<engine::DataAsset> copy = engine::InstantiateAsset(setting);
    // Damaged stored values are logged and the copy keeps the asset's values; the next save
    // replaces them, rather than one bad entry blocking the settings after it in every run.
    engine::Guarded(this, "opening stored settings '" + copy->name + "'",
                    [&] { Extensions::SettingsAssetExtension::Open(*copy); });
    _sources.push_back(std::move(copy));
}

}  // namespace Vantrel::Runtime::Service
