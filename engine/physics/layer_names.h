#pragma once
// The names of the 32 object layers. They are project settings, the same for every scene of
// the build and every engine context; content may name layers at start-up. Reset puts the
// built-in names back (tests that rename layers call it).
#include <array>
#include <string>
#include <string_view>

namespace engine {

class LayerNames {
public:
    static constexpr int kCount = 32;

    // "" for a layer without a name. std::out_of_range outside 0..31.
    static const std::string& Get(int layer);
    // An empty name clears the layer's name. std::out_of_range outside 0..31,
    // std::invalid_argument when another layer already has the name.
    static void Set(int layer, std::string name);
    // Replaces the whole table (project settings read by content). Two layers with one
    // non-empty name are std::invalid_argument, and the table stays as it was.
    static void Assign(const std::array<std::string, kCount>& names);
    // The layer with this name, or -1.
    static int Find(std::string_view name);
    // 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 5 "UI", 9 "LookAtableLayer".
    static void Reset();
};

}  // namespace engine
