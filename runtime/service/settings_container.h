#pragma once
#include <vector>

#include "engine/content/data_asset.h"
#include "engine/core/object.h"

namespace Vantrel::Runtime::Service {

// The settings assets a ConfigService makes run-time copies of, in order.
class SettingsContainer : public engine::DataAsset {
public:
    std::vector<engine::Ref<engine::DataAsset>> sources;
};

}  // namespace Vantrel::Runtime::Service
