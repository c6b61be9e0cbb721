/*
 * A data asset with one text, "some1" until content or stored values replace it.
 */
#pragma once
#include <string>

#include "engine/content/data_asset.h"

namespace Vantrel::Runtime::Service::Example {

class SomeSettings1 : public engine::DataAsset {
public:
    std::string Text = "some1";
};

}  // namespace Vantrel::Runtime::Service::Example
