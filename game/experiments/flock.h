#pragma once
// One fish of a FlockManager's school: every frame it turns towards its neighbours' centre
// (pushed off those closer than 1 unit), takes on their mean speed and swims forward.
#include "engine/core/component.h"

class FlockManager;

class Flock : public engine::Component {
public:
    // Set by the manager right after it creates the fish.
    engine::Ref<FlockManager> myManager;
    float speed = 0;  // units per second

    // One steering step; a fish with no neighbour keeps its speed and heading.
    void ApplyRules();

protected:
    void Start() override;
};
