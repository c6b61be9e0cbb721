#pragma once
// Where the middle joint and the end of a two-bone limb go to reach a target: the geometry
// only, in world space, with no transforms involved.
#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/ik/direction_math.h"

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

// The same, with the two fallbacks asked for only when the goal needs them (the goal's own
// fallback fields are not read): a limb solver reads them from bones it is about to move,
// so reading them up front would be wasted work on almost every solve.
template <typename AxisFallback, typename BendFallback>
TwoBoneSolution SolveTwoBoneWith(const TwoBoneGoal& goal, AxisFallback&& axisFallback,
                                 BendFallback&& bendFallback) {
    const auto across = [](const Vector3& v, const Vector3& axis) { return v - axis * glm::dot(v, axis); };
    TwoBoneSolution out;
    const float l1 = std::max(goal.upperLength, 0.f);
    const float l2 = std::max(goal.lowerLength, 0.f);
    const Vector3 toTarget = goal.target - goal.root;
    const float distance = glm::length(toTarget);
    const Vector3 axis = distance > kIkTiny ? toTarget / distance : NormalizedOr(axisFallback(), kUp);

    const float reach = l1 + l2;
    if (distance > reach && reach > kIkTiny)
        out.stretch = std::min(distance / reach, std::max(goal.maxStretch, 1.f));
    const float a = l1 * out.stretch;
    const float b = l2 * out.stretch;
    const float d = std::clamp(distance, std::abs(a - b), a + b);

    Vector3 bend = NormalizedOr(across(goal.bendHint, axis), Vector3(0));
    if (bend == Vector3(0)) bend = NormalizedOr(across(bendFallback(), axis), Vector3(0));
    if (bend == Vector3(0)) bend = AnyPerpendicular(axis);

    if (a <= kIkTiny) {
        out.middle = goal.root;
    } else if (d <= kIkTiny) {
        // Equal bones folded onto the root: the joint sticks out to the bend side, which is
        // where it was heading as the target came in.
        out.middle = goal.root + bend * a;
    } else {
        const float cosRoot = std::clamp((a * a + d * d - b * b) / (2.f * a * d), -1.f, 1.f);
        const float sinRoot = std::sqrt(std::max(0.f, 1.f - cosRoot * cosRoot));
        out.middle = goal.root + a * (cosRoot * axis + sinRoot * bend);
    }
    out.end = goal.root + axis * d;
    return out;
}

}  // namespace engine
