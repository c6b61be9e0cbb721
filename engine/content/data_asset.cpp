/*
 * Names a data asset for content and logs by its dynamic type, falling back to the short C++ type
 * name when no schema is registered.
 */
#include "engine/content/data_asset.h"

#include "engine/content/asset_schema.h"
#include "engine/core/type_name.h"

namespace engine {

DataAsset::~DataAsset() = default;

std::string DataAsset::typeName() const {
    if (const auto* schema = content::AssetSchemas::Find(typeid(*this))) return schema->name;
    return ShortTypeName(typeid(*this));
}

std::string DataAsset::DescribeForLog() const {
    return "asset '" + name + "' (" + typeName() + ")";
}

}  // namespace engine
