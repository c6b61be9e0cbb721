#pragma once
// A two-dimensional boid field: a width x height rectangle of boids advanced one step at a
// time by cohesion, alignment and separation, a speed limit, soft walls and wrap-around
// edges. A plain simulation object; nothing runs unless its owner calls Advance.
#include <random>
#include <utility>
#include <vector>

#include "game/experiments/boid.h"

class Field {
public:
    double Width = 0;
    double Height = 0;
    std::vector<Boid> Boids;
    // Seeded from the engine's generator, so a run's seed fixes the field as well.
    std::mt19937_64 Rand;

    // A negative count makes no boids.
    Field(double width, double height, int boidCount);

    // One step: every boid's velocity from the rules (in list order, later boids seeing the
    // updated velocities of earlier ones), then every boid moves and meets the edges.
    void Advance(bool bounceOffWalls, bool wrapAroundEdges);

    // Velocity changes towards the neighbours' centre, towards their mean velocity and away
    // from those too close. Neighbours are the boids (the boid itself included) strictly
    // closer than `distance`; with none at all the change is zero.
    std::pair<double, double> Flock(const Boid& boid, double distance, double power) const;
    std::pair<double, double> Align(const Boid& boid, double distance, double power) const;
    std::pair<double, double> Avoid(const Boid& boid, double distance, double power) const;

    void BounceOffWalls(Boid& boid) const;
    void WrapAround(Boid& boid) const;
};
