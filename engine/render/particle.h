#pragma once
// One live particle, in its system's simulation space (see ParticleSystem::MainModule).
#include "engine/core/math.h"

namespace engine {

struct Particle {
    Vector3 position{0, 0, 0};
    Vector3 velocity{0, 0, 0};
    float age = 0;       // seconds since it was emitted
    float lifetime = 1;  // it dies when age reaches this
    float size = 1;
    Color color = Color::White();

    float remainingLifetime() const { return lifetime - age; }
};

}  // namespace engine
