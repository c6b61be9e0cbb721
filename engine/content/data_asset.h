#pragma once
// An object that holds editor-set values outside any scene (settings and the like). Asset
// types register their fields (see asset_schema.h); content files under assets/ fill them,
// and component fields name them as {"asset": "assets/file.json"}.
#include <string>

#include "engine/core/object.h"

namespace engine {

class DataAsset : public Object {
public:
    DataAsset() = default;
    DataAsset(const DataAsset&) = default;
    DataAsset& operator=(const DataAsset&) = default;
    ~DataAsset() override;

    std::string name;

    // Name under which content knows this type (its registered name).
    std::string typeName() const;
    std::string DescribeForLog() const override;
};

}  // namespace engine
