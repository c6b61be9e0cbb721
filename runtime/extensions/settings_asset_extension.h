#pragma once
// Settings assets kept in the stored preferences: the JSON of the asset's fields, as text,
// under the asset's object name (for a run-time copy, the source's name with "(Clone)").
#include "engine/content/data_asset.h"

namespace Vantrel::Runtime::Extensions {

struct SettingsAssetExtension {
    // Stores the fields and flushes the store (a failed flush is logged; the values stay in
    // memory).
    static void Save(const engine::DataAsset& a);
    // Overwrites the fields with the stored ones, if any are stored; fields the stored text
    // does not name keep their values. Stored text that does not fit the type throws
    // engine::content::ContentError and changes nothing.
    static void Open(engine::DataAsset& a);
};

}  // namespace Vantrel::Runtime::Extensions
