#pragma once
// A set of layers as a 32-bit mask (bit n = layer n). Converts to and from its integer value,
// so masks written as numbers (512 = layer 9) work wherever a LayerMask is asked for.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    std::int32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(std::int32_t mask) : value(mask) {}
    constexpr operator std::int32_t() const { return value; }

    static constexpr LayerMask Everything() { return LayerMask(-1); }
    static constexpr LayerMask Nothing() { return LayerMask(0); }
    // std::out_of_range outside 0..31.
    static LayerMask FromLayer(int layer);

    // False for layers outside 0..31.
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && ((static_cast<std::uint32_t>(value) >> layer) & 1u) != 0;
    }

    // The mask of the named layers. A name that no layer has is std::invalid_argument.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    template <typename... Names>
    static LayerMask GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
    // -1 when no layer has the name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed layer; std::out_of_range outside 0..31.
    static std::string LayerToName(int layer);
};

}  // namespace engine
