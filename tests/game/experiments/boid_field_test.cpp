/*
 * Checks the boid simulation against hand-worked numbers, first rule by rule and then as whole
 * steps. The rule tests call Flock, Align and Avoid on a const Field, so they read the boids and
 * return a velocity change without applying it. The later tests run Advance or MoveForward, which
 * do change the boids, and compare position and velocity afterwards. Fields built with a count of
 * 0 start empty and are filled by hand, which keeps chance out of all but the last test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.h"
#include "game/experiments/field.h"

namespace {

// A(0,0) and its neighbours; C and D sit at exactly 50 from A, so no rule of radius 50 sees
// them from A (neighbours are strictly closer).
Field SmallField() {
    // The count of 0 creates no random boids. The rows below read X, Y, Xvel, Yvel.
    Field field(1000, 1000, 0);
    field.Boids = {{0, 0, 1, 0}, {30, 0, 3, 2}, {0, 50, 100, 100}, {40, 30, 5, 5}};
    return field;
}

// The change is (mean position - own position) * factor, and the boid itself counts in the mean.
// For A that is ((0 + 30) / 2 - 0) * 1 = 15.
TEST(BoidFieldRules, CohesionSteersTowardsTheMeanPositionOfTheNeighboursAndItself) {
    const Field field = SmallField();
    const auto [ax, ay] = field.Flock(field.Boids[0], 50, 1);  // A, B: centre (15, 0)
    EXPECT_DOUBLE_EQ(ax, 15);
    EXPECT_DOUBLE_EQ(ay, 0);
    // C is about 58.3 from B and stays out, while D is about 31.6 away and counts: x is (0 + 30 +
    // 40) / 3 and y is (0 + 0 + 30) / 3.
    const auto [bx, by] = field.Flock(field.Boids[1], 50, 0.0003);  // A, B, D: centre (70/3, 10)
    EXPECT_NEAR(bx, (70.0 / 3 - 30) * 0.0003, 1e-12);
    EXPECT_NEAR(by, 10 * 0.0003, 1e-12);
}

TEST(BoidFieldRules, AlignmentSteersTowardsTheMeanVelocityOfTheNeighboursAndItself) {
    const Field field = SmallField();
    // A's own velocity (1, 0) is taken off the mean, which leaves (1, 1) * 0.01.
    const auto [ax, ay] = field.Align(field.Boids[0], 50, 0.01);  // mean velocity (2, 1)
    EXPECT_NEAR(ax, 0.01, 1e-12);
    EXPECT_NEAR(ay, 0.01, 1e-12);
}

// Each boid inside the radius adds factor * (radius - distance) * (own position - other position).
// E gives 0.001 * 10 * -10 = -0.1 on X and F gives 0.001 * 15 * 5 = 0.075 on Y.
TEST(BoidFieldRules, SeparationPushesAwayHarderFromCloserBoidsWithinItsRadius) {
    Field field(1000, 1000, 0);
    // E at 10 on +X, F at 5 on -Y, G at exactly 20 (outside).
    field.Boids = {{0, 0, 0, 0}, {10, 0, 0, 0}, {0, -5, 0, 0}, {0, 20, 0, 0}};
    const auto [x, y] = field.Avoid(field.Boids[0], 20, 0.001);
    EXPECT_NEAR(x, 0.001 * (20 - 10) * (0 - 10), 1e-12);
    EXPECT_NEAR(y, 0.001 * (20 - 5) * (0 + 5), 1e-12);
}

// With radius 0 even the boid itself, at distance 0, is not strictly closer, so the mean has
// nothing to divide by. The rules must then return 0, since a NaN would fail these comparisons.
TEST(BoidFieldRules, NoNeighboursAtAllGiveNoChange) {
    const Field field = SmallField();
    for (auto rule : {&Field::Flock, &Field::Align, &Field::Avoid}) {
        const auto [x, y] = (field.*rule)(field.Boids[0], 0, 1);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
    }
}

// Worked by hand: A's new velocity feeds B's alignment in the same step, and each boid moves
// by its velocity before the speed limit touches it.
TEST(BoidFieldAdvance, RulesUpdateInListOrderThenBoidsMoveByTheUnlimitedVelocity) {
    Field field(1000, 1000, 0);
    field.Boids = {{100, 100, 1, 0}, {110, 100, 3, 0}};
    field.Advance(false, false);
    // Alignment 0.01, cohesion 0.0003 * 5 and separation 0.001 * 10 * -10 add up to 0.01 + 0.0015
    // - 0.1, so A goes from 1 to 0.9115.
    const double aVel = 0.01 * (2 - 1) + (0.0003 * 5 + 0.001 * 10 * -10) + 1;
    // Only the velocity of A is new here. The distance is still 10, because no boid moves until
    // the rules have run for both.
    const double bVel = 0.01 * ((aVel + 3) / 2 - 3) + (0.0003 * -5 + 0.001 * 10 * 10) + 3;
    // A moves by 0.9115 and not by the raised speed of 1 that it holds afterwards.
    EXPECT_NEAR(field.Boids[0].X, 100 + aVel, 1e-9);
    EXPECT_NEAR(field.Boids[1].X, 110 + bVel, 1e-9);
    EXPECT_NEAR(field.Boids[0].Xvel, 1, 1e-6);  // 0.9115 raised to the minimum speed
    EXPECT_NEAR(field.Boids[1].Xvel, bVel, 1e-9);
    EXPECT_EQ(field.Boids[0].Yvel, 0);
}

// The limits scale the velocity and keep its direction: (6, 8) has speed 10 and is halved to 5,
// (0.3, 0.4) has speed 0.5 and is doubled to 1. A zero velocity has no direction to scale, so it
// stays zero.
TEST(BoidSpeedLimit, MoveForwardHoldsTheSpeedBetweenTheLimitsAndKeepsABoidAtRestAtRest) {
    struct Case {
        double xVel, yVel, expectedX, expectedY;
    };
    for (const Case c : {Case{6, 8, 3, 4}, Case{0.3, 0.4, 0.6, 0.8}, Case{2, -2, 2, -2}, Case{0, 0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "velocity " << c.xVel << ", " << c.yVel);
        Boid boid(10, 20, c.xVel, c.yVel);
        boid.MoveForward(1, 5);
        // The move uses the velocity from before the limit, so the first case lands on 10 + 6 = 16
        // and not on 13.
        EXPECT_DOUBLE_EQ(boid.X, 10 + c.xVel);
        EXPECT_DOUBLE_EQ(boid.Y, 20 + c.yVel);
        EXPECT_NEAR(boid.Xvel, c.expectedX, 1e-6);
        EXPECT_NEAR(boid.Yvel, c.expectedY, 1e-6);
    }
}

// A lone boid gets no steering, so only the edges change it.
TEST(BoidFieldEdges, SoftWallsTurnAndWrapAroundMovesAcrossEachAloneOrBoth) {
    struct Case {
        const char* name;
        Boid start;
        bool bounce, wrap;
        Boid expected;
    };
    // The walls act within 50 of an edge and change the velocity by 0.5 per step, judged on the
    // position after the move. In the first case -8 - 2 = -10 gives the push to -1.5, and then the
    // wrap adds 800. Wrapping first would put the boid at 790, in the right margin, and push it to
    // -2.5. A boid exactly on the margin line, 48 + 2 = 50, is not turned.
    const std::vector<Case> cases = {
        {"left, both", {-8, 400, -2, 0}, true, true, {790, 400, -1.5, 0}},
        {"left, walls only", {-8, 400, -2, 0}, true, false, {-10, 400, -1.5, 0}},
        {"left, wrap only", {-8, 400, -2, 0}, false, true, {790, 400, -2, 0}},
        {"left, neither", {-8, 400, -2, 0}, false, false, {-10, 400, -2, 0}},
        {"into the top margin", {400, 750, 0, 2}, true, true, {400, 752, 0, 1.5}},
        {"past the top, both", {400, 799, 0, 3}, true, true, {400, 2, 0, 2.5}},
        {"on the left margin line", {48, 400, 2, 0}, true, false, {50, 400, 2, 0}},
        {"right edge", {798, 400, 4, 0}, false, true, {2, 400, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field field(800, 800, 0);
        field.Boids = {c.start};
        field.Advance(c.bounce, c.wrap);
        const Boid& b = field.Boids[0];
        EXPECT_NEAR(b.X, c.expected.X, 1e-9);
        EXPECT_NEAR(b.Y, c.expected.Y, 1e-9);
        EXPECT_NEAR(b.Xvel, c.expected.Xvel, 1e-6);
        EXPECT_NEAR(b.Yvel, c.expected.Yvel, 1e-6);
    }
}

TEST(BoidField, RandomBoidsLieInTheFieldHeadDownRightAndFollowTheRunSeed) {
    engine::Random::InitState(7);
    const Field first(800, 600, 40);
    // Seeding again restarts the sequence, so the second field must draw exactly the same values;
    // hence the exact comparisons below.
    engine::Random::InitState(7);
    const Field second(800, 600, 40);
    ASSERT_EQ(first.Boids.size(), 40u);
    for (std::size_t i = 0; i < first.Boids.size(); ++i) {
        const Boid& b = first.Boids[i];
        EXPECT_GE(b.X, 0);
        EXPECT_LT(b.X, 800);
        EXPECT_GE(b.Y, 0);
        EXPECT_LT(b.Y, 600);
        EXPECT_GE(b.Xvel, 1);
        EXPECT_LT(b.Xvel, 2.5);
        EXPECT_GE(b.Yvel, 1);
        EXPECT_LT(b.Yvel, 2.5);
        EXPECT_EQ(b.X, second.Boids[i].X);
        EXPECT_EQ(b.Yvel, second.Boids[i].Yvel);
    }
    // Guards against one draw being reused for the whole field, which the range checks would let
    // through.
    EXPECT_NE(first.Boids[0].X, first.Boids[1].X);
    // A negative count gives an empty field.
    EXPECT_TRUE(Field(800, 600, -3).Boids.empty());
}

}  // namespace
