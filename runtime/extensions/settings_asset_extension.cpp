/*
 * Keeps a settings asset in the player preferences as JSON text; Save writes the entry and Open
 * reads it back.
 */
#include "runtime/extensions/settings_asset_extension.h"

#include "engine/content/asset_json.h"
#include "engine/core/player_prefs.h"

namespace Vantrel::Runtime::Extensions {

void SettingsAssetExtension::Save(const engine::DataAsset& a) {
    // The name is the whole key, so assets that share a name share one entry.
    engine::PlayerPrefs::SetString(a.name, engine::content::AssetJson::ToJson(a));
    engine::PlayerPrefs::Save();
}

void SettingsAssetExtension::Open(engine::DataAsset& a) {
    if (!engine::PlayerPrefs::HasKey(a.name)) return;
    engine::content::AssetJson::FromJsonOverwrite(engine::PlayerPrefs::GetString(a.name), a);
}

}  // namespace Vantrel::Runtime::Extensions
