#pragma once
// Says whose marker this is (a sprite orb or a target area's marker template) and draws what
// makes it that limb's at a glance on any stage: an opaque rim in the marker's own colour
// between two dark lines, so its hue shows whatever floor is seen through its body, and the
// limb's symbol (limb_symbol.h) in white with a dark edge at its centre. The marker's Image
// keeps its see-through body and may change colour (a reached target turns green); the rim
// keeps the colour the marker had at creation. Validation reads `limb` to match the markers
// of a sublevel's needed limbs with its targets.
#include "engine/core/component.h"
#include "game/dance/limb.h"

class LimbMark : public engine::Component {
public:
    Limb limb = Limb::LeftHand;

    // Rim and symbol, in fractions of the marker's size; tests sample the body between them.
    static constexpr float kSymbolInset = 0.27f;  // the symbol's square: 0.27 .. 0.73
    // The body shows between the symbol (with its edge, 0.27 of the size from the centre)
    // and the rim's inner dark line (0.37).
    static constexpr float kBodyRadius = 0.37f;

protected:
    void Awake() override;
};
