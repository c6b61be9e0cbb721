#include "engine/ik/two_bone_chain.h"

#include <algorithm>
#include <cmath>

#include "engine/ik/direction_math.h"

namespace engine {

namespace {

Vector3 Across(const Vector3& v, const Vector3& axis) {
    return v - axis * glm::dot(v, axis);
}

}  // namespace

TwoBoneSolution SolveTwoBone(const TwoBoneGoal& goal) {
    TwoBoneSolution out;
    const float l1 = std::max(goal.upperLength, 0.f);
    const float l2 = std::max(goal.lowerLength, 0.f);
    const Vector3 toTarget = goal.target - goal.root;
    const float distance = glm::length(toTarget);
    const Vector3 axis = distance > kIkTiny ? toTarget / distance : NormalizedOr(goal.axisFallback, kUp);

    const float reach = l1 + l2;
    if (distance > reach && reach > kIkTiny)
        out.stretch = std::min(distance / reach, std::max(goal.maxStretch, 1.f));
    const float a = l1 * out.stretch;
    const float b = l2 * out.stretch;
    const float d = std::clamp(distance, std::abs(a - b), a + b);

    Vector3 bend = NormalizedOr(Across(goal.bendHint, axis), Vector3(0));
    if (bend == Vector3(0)) bend = NormalizedOr(Across(goal.bendFallback, axis), Vector3(0));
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
