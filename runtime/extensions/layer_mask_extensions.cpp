/*
 * Turns a layer mask into a layer index through a base-2 logarithm.
 */
#include "runtime/extensions/layer_mask_extensions.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace Vantrel::Runtime::Extensions {

int LayerMaskExtensions::ConvertToInt(engine::LayerMask layerMask) {
    const auto raw = static_cast<std::uint32_t>(layerMask.value);
    // log2(0) is minus infinity, which has no defined conversion to int.
    if (raw == 0) throw std::invalid_argument("LayerMaskExtensions.ConvertToInt: the mask holds no layer");
    // Mask 256 gives 8.
    return static_cast<int>(std::nearbyint(std::log2(static_cast<double>(raw))));
}

}  // namespace Vantrel::Runtime::Extensions
