/*
 * Holds the motion of one boid. Field first changes the velocities by its rules and then calls
 * MoveForward.
 */
#include "game/experiments/boid.h"

#include <cmath>

#include "game/experiments/field_random.h"

Boid::Boid(double x, double y, double xVel, double yVel) : X(x), Y(y), Xvel(xVel), Yvel(yVel) {}

Boid::Boid(std::mt19937_64& rand, double width, double height) {
    // One draw per value, in this order, so a seeded field is reproducible.
    X = FieldRandom::NextDouble(rand) * width;
    Y = FieldRandom::NextDouble(rand) * height;
    Xvel = 1 + FieldRandom::NextDouble(rand) * 1.5;
    Yvel = 1 + FieldRandom::NextDouble(rand) * 1.5;
}

float Boid::GetDistance(const Boid& otherBoid) const {
    return static_cast<float>(std::hypot(otherBoid.X - X, otherBoid.Y - Y));
}

void Boid::MoveForward(double minSpeed, double maxSpeed) {
    X += Xvel;
    Y += Yvel;
    // The speed is measured after the move, so the limit shapes the next step: velocity (6, 8)
    // still moves the boid by 10, and a maxSpeed of 5 then leaves (3, 4).
    const double speed = GetSpeed();
    if (speed > maxSpeed) {
        Xvel = Xvel / speed * maxSpeed;
        Yvel = Yvel / speed * maxSpeed;
    } else if (speed < minSpeed) {
        Xvel = Xvel / speed * minSpeed;
        Yvel = Yvel / speed * minSpeed;
    }
    // At speed 0 with a positive minimum, the scaling above is 0 / 0, which gives NaN; this
    // restores the rest state.
    if (std::isnan(Xvel)) Xvel = 0;
    if (std::isnan(Yvel)) Yvel = 0;
}

float Boid::GetSpeed() const {
    return std::sqrt(static_cast<float>(Xvel * Xvel + Yvel * Yvel));
}
