/*
 * Advances the boids in two passes: the first adds the three steering rules to every velocity, the
 * second moves the boids and applies the edges. Keeping the passes apart means all distances in a
 * step are measured between positions from its beginning. Each rule scans the whole list, so the
 * cost grows with the square of the count: 100 boids need 30,000 distance checks per step.
 */
#include "game/experiments/field.h"

#include "engine/core/random.h"

namespace {
constexpr double kFieldWallMargin = 50;
constexpr double kFieldWallTurn = 0.5;
constexpr double kFieldMinSpeed = 1;
constexpr double kFieldMaxSpeed = 5;
}  // namespace

// One value from the engine's generator seeds Rand, and the boids are drawn in the body, once Rand
// is ready.
Field::Field(double width, double height, int boidCount)
    : Width(width), Height(height), Rand(engine::Random::generator()()) {
    for (int i = 0; i < boidCount; ++i) Boids.emplace_back(Rand, Width, Height);
}

void Field::Advance(bool bounceOffWalls, bool wrapAroundEdges) {
    for (Boid& boid : Boids) {
        const auto [flockX, flockY] = Flock(boid, 50, 0.0003);
        const auto [alignX, alignY] = Align(boid, 50, 0.01);
        const auto [avoidX, avoidY] = Avoid(boid, 20, 0.001);
        boid.Xvel = alignX + (flockX + avoidX) + boid.Xvel;
        boid.Yvel = alignY + (flockY + avoidY) + boid.Yvel;
    }
    for (Boid& boid : Boids) {
        boid.MoveForward(kFieldMinSpeed, kFieldMaxSpeed);
        // The wall push comes after the move and the speed limit, so it acts on the next step. It
        // also precedes wrapping, so it judges the position the boid really reached.
        if (bounceOffWalls) BounceOffWalls(boid);
        if (wrapAroundEdges) WrapAround(boid);
    }
}

std::pair<double, double> Field::Flock(const Boid& boid, double distance, double power) const {
    double sumX = 0, sumY = 0;
    int count = 0;
    for (const Boid& other : Boids) {
        // The negated test also leaves out a boid whose distance is NaN.
        if (!(boid.GetDistance(other) < distance)) continue;
        sumX += other.X;
        sumY += other.Y;
        ++count;
    }
    if (count == 0) return {0, 0};
    // The boid counts in its own mean, which weakens the pull: with one neighbour 40 units away
    // the centre is 20 away, giving 20 * 0.0003 = 0.006.
    return {(sumX / count - boid.X) * power, (sumY / count - boid.Y) * power};
}

std::pair<double, double> Field::Align(const Boid& boid, double distance, double power) const {
    double sumX = 0, sumY = 0;
    int count = 0;
    for (const Boid& other : Boids) {
        if (!(boid.GetDistance(other) < distance)) continue;
        sumX += other.Xvel;
        sumY += other.Yvel;
        ++count;
    }
    if (count == 0) return {0, 0};
    return {(sumX / count - boid.Xvel) * power, (sumY / count - boid.Yvel) * power};
}

// The pushes are summed, not averaged, so a crowd repels more than one boid. At distance 20 and
// power 0.001, a neighbour 5 units to the right adds (20 - 5) * -5 * 0.001 = -0.075 to the x
// velocity.
std::pair<double, double> Field::Avoid(const Boid& boid, double distance, double power) const {
    double sumX = 0, sumY = 0;
    for (const Boid& other : Boids) {
        const double d = boid.GetDistance(other);
        if (!(d < distance)) continue;
        // Closer boids push harder; the boid itself is at distance 0 from itself and adds 0.
        sumX += (distance - d) * (boid.X - other.X);
        sumY += (distance - d) * (boid.Y - other.Y);
    }
    return {sumX * power, sumY * power};
}

// Only the velocity is nudged, never the position, so a boid can still run past the edge before it
// turns.
void Field::BounceOffWalls(Boid& boid) const {
    if (boid.X < kFieldWallMargin) boid.Xvel += kFieldWallTurn;
    if (boid.X > Width - kFieldWallMargin) boid.Xvel -= kFieldWallTurn;
    if (boid.Y < kFieldWallMargin) boid.Yvel += kFieldWallTurn;
    if (boid.Y > Height - kFieldWallMargin) boid.Yvel -= kFieldWallTurn;
}

// Shifting by a whole width keeps the overshoot: in a field 600 wide, X = -3 becomes 597.
void Field::WrapAround(Boid& boid) const {
    if (boid.X < 0) boid.X += Width;
    if (boid.X > Width) boid.X -= Width;
    if (boid.Y < 0) boid.Y += Height;
    if (boid.Y > Height) boid.Y -= Height;
}
