#include "engine/content/asset_schema.h"

namespace engine::content {

TypeTable<AssetSchema>& AssetSchemas::table() {
    static TypeTable<AssetSchema> t;
    return t;
}

}  // namespace engine::content
