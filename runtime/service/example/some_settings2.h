/*
 * A data asset with one text, "some2" by default, which TestContainer logs.
 */
#pragma once
#include <string>

#include "engine/content/data_asset.h"

namespace Vantrel::Runtime::Service::Example {

class SomeSettings2 : public engine::DataAsset {
public:
    std::string Text = "some2";
};

}  // namespace Vantrel::Runtime::Service::Example
