#pragma once
// The settings of a particle system, grouped as common engines group them: main (timing and
// start values), emission (rate and bursts) and shape (where particles start and which
// way they fly). Plain data; ParticleSystem::Play checks them.
#include <vector>

#include "engine/core/math.h"

namespace engine {

// A value drawn uniformly between min and max at each emission; one number sets both.
struct ParticleRange {
    float min = 0;
    float max = 0;
    constexpr ParticleRange() = default;
    constexpr ParticleRange(float value) : min(value), max(value) {}
    constexpr ParticleRange(float low, float high) : min(low), max(high) {}
};

// A colour drawn between two colours (per channel, with one random mix) at each emission.
struct ParticleColorRange {
    Color min = Color::White();
    Color max = Color::White();
    constexpr ParticleColorRange() = default;
    constexpr ParticleColorRange(Color value) : min(value), max(value) {}
    constexpr ParticleColorRange(Color low, Color high) : min(low), max(high) {}
};

enum class ParticleSimulationSpace {
    Local,  // particles move with the emitter
    World,  // particles stay where they were emitted
};

struct ParticleMainModule {
    float duration = 5;  // seconds of one cycle; at least 0.05
    bool loop = true;
    bool playOnAwake = true;  // plays whenever the object becomes active
    ParticleRange startLifetime{5};
    ParticleRange startSpeed{5};
    ParticleRange startSize{1};
    ParticleColorRange startColor{};
    float gravityModifier = 0;  // multiplies the world gravity (0, −9.81, 0)
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
};

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 30;
    int cycles = 1;
    float repeatInterval = 0.01f;  // between cycles
};

struct ParticleEmissionModule {
    bool enabled = true;
    float rateOverTime = 10;  // particles per second
    std::vector<ParticleBurst> bursts;
};

enum class ParticleShapeType {
    Cone,        // from a disc of `radius` facing +Z, within `angle` of +Z
    Sphere,      // from inside a ball of `radius`, outwards
    Hemisphere,  // the +Z half of the ball
};

struct ParticleShapeModule {
    bool enabled = true;  // off: every particle starts at the emitter and flies along +Z
    ParticleShapeType shapeType = ParticleShapeType::Cone;
    float angle = 25;  // degrees, 0..90
    float radius = 1;
};

}  // namespace engine
