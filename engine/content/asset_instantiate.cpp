/*
 * Copies an asset through the clone function registered for its dynamic type, so a base reference
 * still yields the whole derived object.
 */
#include "engine/content/asset_instantiate.h"

#include <stdexcept>

#include "engine/content/asset_schema.h"

namespace engine {

std::unique_ptr<DataAsset> InstantiateAsset(const DataAsset& original) {
    const auto* schema = content::AssetSchemas::Find(typeid(original));
    if (!schema || !schema->clone)
        throw std::logic_error("asset type " + original.typeName() +
                               " cannot be copied: it is not registered");
    std::unique_ptr<DataAsset> copy = schema->clone(original);
    // Suffixes add up: copying "Settings(Clone)" gives "Settings(Clone)(Clone)".
    copy->name = original.name + kAssetCopySuffix;
    return copy;
}

}  // namespace engine
