#pragma once
// JSON of a data asset's registered fields: an object keyed by field name. Reading sets only
// the fields the object names; the others keep their values.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/data_asset.h"
#include "engine/content/read_context.h"

namespace engine::content {

enum class UnknownFields { AreProblems, AreIgnored };

// Problems (unknown fields, wrong value types) go to `ctx`; returns false if there were any.
// The type must be registered (std::invalid_argument otherwise).
bool ReadAssetFields(DataAsset& asset, const nlohmann::json& fields, ReadContext& ctx, UnknownFields unknown);
nlohmann::json WriteAssetFields(const DataAsset& asset);

struct AssetJson {
    static std::string ToJson(const DataAsset& asset);
    // Overwrites the fields named in `text`, all or none: text that is not a JSON object, or
    // a value of the wrong type, throws ContentError and leaves the asset as it was. Names
    // that are not fields are skipped, so values stored by an older build still load.
    static void FromJsonOverwrite(const std::string& text, DataAsset& asset);
};

}  // namespace engine::content
