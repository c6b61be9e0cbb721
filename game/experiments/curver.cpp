/*
 * Evaluates a Bezier curve by repeated linear blending of a scratch copy of the control points,
 * once per sample.
 */
#include "game/experiments/curver.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <stdexcept>

namespace {

// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4).
double CurverRoundHalfToEven(double value) {
    const double down = std::floor(value);
    const double fraction = value - down;
    if (fraction < 0.5) return down;
    if (fraction > 0.5) return down + 1;
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

}  // namespace

std::vector<engine::Vector3> Curver::MakeSmoothCurve(std::span<const engine::Vector3> arrayToCurve,
                                                     float smoothness) {
    const double s = smoothness > 1.f ? smoothness : 1.0;  // a NaN fails the test and counts as 1
    const auto n = static_cast<long long>(arrayToCurve.size());
    if (n == 0) return {};
    const double samples = static_cast<double>(n) * CurverRoundHalfToEven(s);
    // The count is formed in double and tested before the cast, so even an infinite smoothness is
    // refused instead of overflowing the integer.
    if (!(samples <= static_cast<double>(kMaxSamples)))
        throw std::length_error(fmt::format(
            "a smooth curve of {} points at smoothness {} would need {} samples", n, smoothness, samples));
    // This is the last sample's index: 4 points at smoothness 5 give 20 samples, so t runs from
    // 0/19 to 19/19.
    const auto m = static_cast<long long>(samples) - 1;
    std::vector<engine::Vector3> result;
    result.reserve(static_cast<std::size_t>(m + 1));
    std::vector<engine::Vector3> p(arrayToCurve.size());
    for (long long i = 0; i <= m; ++i) {
        // A single sample would divide by zero, so it takes t = 0.
        const float t = m == 0 ? 0.f : static_cast<float>(i) / static_cast<float>(m);
        p.assign(arrayToCurve.begin(), arrayToCurve.end());
        // Each pass blends neighbours in place and leaves one value fewer; k rises so that p[k +
        // 1] is read before it is overwritten. At t = 0.5, the values 0, 4, 0 become 2, 2 and then
        // 2.
        for (long long j = n - 1; j >= 1; --j)
            for (long long k = 0; k < j; ++k) p[k] = (1 - t) * p[k] + t * p[k + 1];
        result.push_back(p[0]);
    }
    return result;
}
