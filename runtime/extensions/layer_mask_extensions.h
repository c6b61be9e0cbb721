#pragma once
#include "engine/physics/layer_mask.h"

namespace Vantrel::Runtime::Extensions {

struct LayerMaskExtensions {
    // The layer of a one-layer mask: log2 of the mask's value, rounded to the nearest whole
    // number (half to even). The value is read as unsigned, so layer 31 gives 31. A mask of
    // several layers gives the rounded log2 all the same (mask 6 → 3); an empty mask holds
    // no layer and is std::invalid_argument.
    static int ConvertToInt(engine::LayerMask layerMask);
};

}  // namespace Vantrel::Runtime::Extensions
