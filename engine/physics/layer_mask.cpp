/*
 * Builds layer masks from numbers or names, with every name lookup left to LayerNames; a mask
 * keeps only bits, so renaming a layer later does not change it.
 */
#include "engine/physics/layer_mask.h"

#include <stdexcept>

#include "engine/physics/layer_names.h"

namespace engine {

LayerMask LayerMask::FromLayer(int layer) {
    if (layer < 0 || layer >= LayerNames::kCount)
        throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0..31");
    // The unsigned 1 lets layer 31 use the top bit; layer 9 gives 512.
    return LayerMask(static_cast<std::int32_t>(1u << layer));
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t bits = 0;
    for (std::string_view name : names) {
        const int layer = LayerNames::Find(name);
        // An empty name ends up here too, since Find returns -1 for it.
        if (layer < 0) throw std::invalid_argument("no layer is named '" + std::string(name) + "'");
        bits |= 1u << layer;
    }
    return LayerMask(static_cast<std::int32_t>(bits));
}

int LayerMask::NameToLayer(std::string_view name) {
    return LayerNames::Find(name);
}

std::string LayerMask::LayerToName(int layer) {
    return LayerNames::Get(layer);
}

}  // namespace engine
