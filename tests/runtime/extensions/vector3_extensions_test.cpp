/*
 * Checks the component-wise vector helpers and MathF::ManhattanDistance against values worked out
 * by hand. Print differs in that its output depends on the static DevelopmentBuild switch, so its
 * test sets the switch, captures the log and resets the switch afterwards.
 */
#include "runtime/extensions/vector3_extensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/log.h"
#include "runtime/debug_tools/development_build.h"
#include "runtime/math/math_f.h"

using engine::Vector2;
using engine::Vector3;
using Vantrel::Runtime::DebugTools::DevelopmentBuild;
using Vantrel::Runtime::Extensions::Vector3Extensions;
using Vantrel::Runtime::Math::MathF;

namespace {

TEST(Vector3ExtensionsTest, RoundTakesExactHalvesToTheEvenNeighbour) {
    // 0.5 and 2.5 go down to 0 and 2 while 1.5 goes up to 2; rounding halves away from zero would
    // give 1, 2, 3.
    EXPECT_EQ(Vector3Extensions::Round({0.5f, 1.5f, 2.5f}), Vector3(0, 2, 2));
    EXPECT_EQ(Vector3Extensions::Round({3.5f, -2.5f, -2.6f}), Vector3(4, -2, -3));
    EXPECT_EQ(Vector3Extensions::Round({0.49f, 1.51f, -0.5f}), Vector3(0, 2, 0));
}

TEST(Vector3ExtensionsTest, AxisProductCountsZerosAsOne) {
    EXPECT_EQ(Vector3Extensions::AxisProduct({2, 0, 3}), 6);
    // With every component skipped only the starting factor 1 is left, so a result of 1 does not
    // show that the vector has any extent.
    EXPECT_EQ(Vector3Extensions::AxisProduct({0, 0, 0}), 1);
    EXPECT_EQ(Vector3Extensions::AxisProduct({-2, 4, 0.5f}), -4);
    EXPECT_EQ(Vector3Extensions::AxisSum({-2, 4, 0.5f}), 2.5f);
}

TEST(Vector3ExtensionsTest, ClampExtremumIgnoresTheSignOfTheClamp) {
    EXPECT_EQ(Vector3Extensions::ClampExtremum({5, -5, 1}, -2.f), Vector3(2, -2, 1));
    EXPECT_EQ(Vector3Extensions::ClampExtremum({5, -5, 1}, 2.f), Vector3(2, -2, 1));
    // Each axis is held within plus or minus its own limit's magnitude: 1 to 0.5, -3 to -2, and a
    // limit of 0 forces 7 to 0.
    EXPECT_EQ(Vector3Extensions::ClampExtremum({1, -3, 7}, Vector3(-0.5f, 2, 0)), Vector3(0.5f, -2, 0));
}

TEST(Vector3ExtensionsTest, ComponentWiseOperations) {
    EXPECT_EQ(Vector3Extensions::InverseScale({6, 1, -4}, {3, 2, 2}), Vector3(2, 0.5f, -2));
    EXPECT_EQ(Vector3Extensions::Abs({-1, 0, 2}), Vector3(1, 0, 2));
    EXPECT_EQ(Vector3Extensions::Sign({-3, 0, 0.1f}), Vector3(-1, 0, 1));
    // NaN is neither below, equal to nor above zero, so one such component fails the whole call.
    EXPECT_THROW(Vector3Extensions::Sign({0, std::numeric_limits<float>::quiet_NaN(), 0}), std::domain_error);
    EXPECT_EQ(Vector3Extensions::DiagonalVector3(1.5f), Vector3(1.5f));
    EXPECT_EQ(Vector3Extensions::DiagonalVector2(-2), Vector2(-2));
}

TEST(Vector3ExtensionsTest, ManhattanDistanceIgnoresHeight) {
    EXPECT_EQ(MathF::ManhattanDistance({0, 0, 0}, {1, 10, 1}), 2);
    // |-1 - 2| + |2 - (-2)| = 3 + 4; the difference of 10 in y is left out.
    EXPECT_EQ(MathF::ManhattanDistance({-1, 5, 2}, {2, -5, -2}), 7);
}

TEST(Vector3ExtensionsTest, PrintWritesOnlyInDevelopment) {
    engine::LogCapture log;
    DevelopmentBuild::SetEnabled(true);
    Vector3Extensions::Print(Vector3(1, 2.5f, -3));
    Vector3Extensions::Print(Vector2(0.25f, 4));
    DevelopmentBuild::SetEnabled(false);
    Vector3Extensions::Print(Vector3(9, 9, 9));
    // Drops the forced setting so that later tests in the same process do not inherit it.
    DevelopmentBuild::ResetForTests();
    EXPECT_EQ(log.Texts(engine::LogLevel::Info), (std::vector<std::string>{"(1, 2.5, -3)", "(0.25, 4)"}));
}

}  // namespace
