#pragma once
// Where to look at a limb marker in a screenshot, from its place in a --dump: its rim (opaque,
// in the marker's own colour) and its see-through body between the symbol and the rim, both
// straight below the centre (LimbMark's layout). Screens are portrait and the HUD's reference
// width is 1080, so a canvas unit is screenWidth / 1080 pixels.
#include <array>
#include <nlohmann/json.hpp>

#include "game/dance/limb_mark.h"

namespace testing_support {

struct MarkerOnScreen {
    float x = 0, y = 0;  // its centre, in the dump's screen pixels
    float diameter = 0;  // pixels
};

inline MarkerOnScreen MarkerFromDump(const nlohmann::json& object, float sizeInCanvasUnits,
                                     float screenWidth) {
    return {object["position"][0].get<float>(), object["position"][1].get<float>(),
            sizeInCanvasUnits * object["scale"][0].get<float>() * screenWidth / 1080.f};
}

// Halfway across the coloured band of the rim.
inline std::array<float, 2> RimPoint(const MarkerOnScreen& m) {
    return {m.x, m.y - 0.45f * m.diameter};
}

// Halfway between the symbol's dark edge and the rim's inner line.
inline std::array<float, 2> BodyPoint(const MarkerOnScreen& m) {
    const float symbolEdge = 0.5f - LimbMark::kSymbolInset;
    return {m.x, m.y - 0.5f * (symbolEdge + LimbMark::kBodyRadius) * m.diameter};
}

}  // namespace testing_support
