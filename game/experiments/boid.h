#pragma once
// One member of a Field: a point in field units with a velocity in field units per step.
#include <random>

class Boid {
public:
    double X = 0;
    double Y = 0;
    double Xvel = 0;
    double Yvel = 0;

    Boid(double x, double y, double xVel, double yVel);
    // Anywhere in the field, heading down-right at 1 to 2.5 units per step on each axis.
    Boid(std::mt19937_64& rand, double width, double height);

    // Straight-line distance over X and Y in field units: the unit the rules' radii are given in.
    float GetDistance(const Boid& otherBoid) const;
    // Moves by the current velocity, then holds the speed within [minSpeed, maxSpeed]; a boid
    // at rest stays at rest instead of getting an undefined heading.
    void MoveForward(double minSpeed, double maxSpeed);
    float GetSpeed() const;
};
