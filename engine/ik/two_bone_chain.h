#pragma once
// Where the middle joint and the end of a two-bone limb go to reach a target: the geometry
// only, in world space, with no transforms involved.
#include "engine/core/math.h"

namespace engine {

struct TwoBoneGoal {
    Vector3 root{0, 0, 0};  // the upper bone's joint
    Vector3 target{0, 0, 0};
    float upperLength = 0;
    float lowerLength = 0;
    // The side the middle joint bends towards; only its part across the chain counts.
    Vector3 bendHint{0, 0, 1};
    // Used when the hint runs along the chain; after it, any side.
    Vector3 bendFallback{0, 0, 0};
    // The chain's direction when the target sits on the root.
    Vector3 axisFallback{0, 1, 0};
    // Largest factor the lengths may grow by to reach a far target; 1 keeps them rigid.
    float maxStretch = 1;
};

struct TwoBoneSolution {
    Vector3 middle{0, 0, 0};
    Vector3 end{0, 0, 0};
    float stretch = 1;  // factor applied to both lengths
};

// Reachable targets are met exactly; far ones get a straight chain pointing at them; ones
// closer than |upper - lower| get the chain folded as far as it goes, end towards them.
TwoBoneSolution SolveTwoBone(const TwoBoneGoal& goal);

}  // namespace engine
