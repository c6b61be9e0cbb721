#pragma once
// The symbol drawn on a limb's markers, so that a player who cannot tell the colours apart
// still matches a marker to its target: a hand, a foot, a pair of shorts for the hips and an
// eye for the gaze. Left and right are mirror images (thumb and big toe on the inner side, as
// the player sees the dancer from behind), so the two hands differ by more than colour too.
#include <vector>

#include "engine/core/rect.h"
#include "game/dance/limb.h"

struct LimbSymbolPart {
    enum class Shape { Rectangle, Ellipse };
    enum class Ink { Light, Dark };
    Shape shape;
    Ink ink;
    engine::Rect box;  // in the symbol's unit square, origin bottom left
};

// Back to front. Light parts are the symbol's body; dark parts are drawn over it (a pupil).
// Every light part gets a dark edge of its own, drawn behind all of them (LimbMark).
std::vector<LimbSymbolPart> LimbSymbolParts(Limb limb);
