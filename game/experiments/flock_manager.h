#pragma once
// Spawns a fish school around itself at start; the fish steer themselves (Flock).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

class FlockManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> fishTemplate;
    int numFish = 20;
    // Filled at start, in spawn order; the manager never destroys fish.
    std::vector<engine::Ref<engine::GameObject>> allFish;
    // Half-extents of the spawn box around the manager.
    engine::Vector3 swimLimits{5, 5, 5};
    float minSpeed = 0;  // units per second
    float maxSpeed = 0;
    float neighbourDistance = 0;  // world units
    float rotationSpeed = 0;      // fraction of the turn per second

protected:
    void Start() override;
};
