#pragma once
// Curve smoothing: all input points are the control points of one Bezier curve.
#include <span>
#include <vector>

#include "engine/core/math.h"

class Curver {
public:
    // Samples the curve at n x round(smoothness) evenly spaced parameters from 0 to 1
    // (smoothness below 1, or not a number, counts as 1; halves round to even). The first
    // sample is the first point and the last the last point; the inner points are only
    // approached. No points give no samples; one point gives its samples all at that point.
    // Work grows with n squared per sample; a request beyond kMaxSamples throws
    // std::length_error instead of exhausting memory.
    static std::vector<engine::Vector3> MakeSmoothCurve(std::span<const engine::Vector3> arrayToCurve,
                                                        float smoothness);

    static constexpr long long kMaxSamples = 1 << 20;
};
