/*
 * Checks that Curver::MakeSmoothCurve treats its whole point list as one Bezier curve and samples
 * it from the first point to the last. The number of points times the rounded smoothness gives the
 * number of samples. The tests compare samples with closed formulas, then cover rounding,
 * degenerate lists and sizes that must be refused.
 */
#include "game/experiments/curver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "support/vector_expectations.h"

using engine::Vector3;

namespace {

// The Bezier curve of all four points in closed (Bernstein) form.
Vector3 Cubic(const std::vector<Vector3>& p, float t) {
    const float u = 1 - t;
    return u * u * u * p[0] + 3 * u * u * t * p[1] + 3 * u * t * t * p[2] + t * t * t * p[3];
}

// Four points at smoothness 2 give 8 samples, so sample i lies at t = i / 7. The inner samples may
// differ by rounding, but the two ends must equal the end points exactly.
TEST(MakeSmoothCurve, SamplesTheOneBezierCurveOfAllPointsAtEvenlySpacedParameters) {
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 3, 0}, {4, -2, 1}, {5, 1, 2}};
    const auto curve = Curver::MakeSmoothCurve(points, 2);
    ASSERT_EQ(curve.size(), 8u);
    for (std::size_t i = 0; i < curve.size(); ++i) {
        SCOPED_TRACE(i);
        testing_support::ExpectNear(curve[i], Cubic(points, static_cast<float>(i) / 7.f));
    }
    EXPECT_EQ(curve.front(), points.front());
    EXPECT_EQ(curve.back(), points.back());
}

TEST(MakeSmoothCurve, SmoothnessSetsSamplesPerPointRoundedHalfToEvenAndAtLeastOne) {
    const std::vector<Vector3> two = {{0, 0, 0}, {9, 0, -9}};
    const std::vector<Vector3> three = {{0, 0, 0}, {2, 4, 0}, {4, 0, 0}};
    struct Case {
        const std::vector<Vector3>* points;
        float smoothness;
        std::size_t samples;
    };
    // Half goes to the even number: 2.5 becomes 2 and gives 4 samples, 3.5 becomes 4 and gives 8.
    // Values that round below 1, and NaN, count as 1, so each point still gets one sample.
    for (const Case c : {Case{&two, 5, 10}, Case{&three, 0.3f, 3}, Case{&three, -4, 3}, Case{&two, 2.5f, 4},
                         Case{&two, 3.5f, 8}, Case{&two, 2.6f, 6}, Case{&two, std::nanf(""), 2}}) {
        SCOPED_TRACE(testing::Message() << c.points->size() << " points, smoothness " << c.smoothness);
        const auto curve = Curver::MakeSmoothCurve(*c.points, c.smoothness);
        ASSERT_EQ(curve.size(), c.samples);
        EXPECT_EQ(curve.front(), c.points->front());
        EXPECT_EQ(curve.back(), c.points->back());
    }
    // Two points: the straight segment at t = 0, 1/9, ..., 1.
    const auto line = Curver::MakeSmoothCurve(two, 5);
    for (std::size_t i = 0; i < line.size(); ++i) testing_support::ExpectNear(line[i], two[1] * (i / 9.f));
    // Three points at smoothness below 1: t = 0, 0.5, 1; the middle sample only nears (2, 4).
    testing_support::ExpectNear(Curver::MakeSmoothCurve(three, 0.3f)[1], {2, 2, 0});
}

// An empty list gives an empty curve, and a single point is repeated once per sample. Equal points
// must stay in place up to rounding, as the curve has nowhere else to go.
TEST(MakeSmoothCurve, DegenerateInputsGiveEmptyOrStationaryCurves) {
    EXPECT_TRUE(Curver::MakeSmoothCurve({}, 5).empty());
    const std::vector<Vector3> one = {{1, 2, 3}};
    EXPECT_EQ(Curver::MakeSmoothCurve(one, 5), std::vector<Vector3>(5, one[0]));
    EXPECT_EQ(Curver::MakeSmoothCurve(one, 0), one);
    const std::vector<Vector3> same(6, Vector3{-0.7f, 1.3f, 2.9f});
    const auto curve = Curver::MakeSmoothCurve(same, 3);
    ASSERT_EQ(curve.size(), 18u);
    for (const Vector3& p : curve) testing_support::ExpectNear(p, same[0], 1e-6f);
}

// Infinity has no integer sample count, and 1e9 would ask for two billion samples. Both must end
// in length_error, so a failed allocation (bad_alloc) would not pass.
TEST(MakeSmoothCurve, ACurveTooLongToSampleIsRefusedUpFront) {
    const std::vector<Vector3> two = {{0, 0, 0}, {1, 1, 1}};
    EXPECT_THROW(Curver::MakeSmoothCurve(two, std::numeric_limits<float>::infinity()), std::length_error);
    EXPECT_THROW(Curver::MakeSmoothCurve(two, 1e9f), std::length_error);
}

}  // namespace
