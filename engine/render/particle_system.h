#pragma once
// Emits, moves and ages particles; a renderer-independent simulation that the render world
// advances once per frame in the Animators phase, by scaled time unless the main module
// asks for unscaled time. States follow common engines:
//   playing  — emitting (a non-looping system stays playing after its duration until its
//              last particle dies, then stops by itself);
//   paused   — frozen, particles included; Play resumes;
//   stopped  — not emitting; particles still alive finish their lives (isAlive() stays
//              true until they have), unless the stop cleared them.
// Play on a stopped system starts its cycle from the beginning. Every random draw comes from
// the system's own generator, seeded per play from engine::Random's seed (or randomSeed), so
// runs repeat exactly and particles never disturb the game's own random sequence.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/component_list.h"
#include "engine/render/material.h"
#include "engine/render/particle.h"
#include "engine/render/particle_system_modules.h"

namespace engine {

enum class ParticleSystemStopBehavior {
    StopEmitting,          // alive particles finish their lives
    StopEmittingAndClear,  // alive particles vanish at once
};

class ParticleSystem : public Component {
public:
    using MainModule = ParticleMainModule;
    using EmissionModule = ParticleEmissionModule;
    using ShapeModule = ParticleShapeModule;

    ParticleSystem() = default;
    // Copies the settings; the copy starts stopped and empty.
    ParticleSystem(const ParticleSystem& other);

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    std::shared_ptr<Material> material;  // null: the server's default particle look
    bool useAutoRandomSeed = true;
    std::uint32_t randomSeed = 0;

    // With children, every particle system in this object's subtree (inactive ones too)
    // takes part. Play checks the settings first: std::invalid_argument naming the field.
    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits now, whatever the state (std::invalid_argument for a negative count).
    void Emit(int count);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const;
    // Emitting, paused while playing, or holding particles — here or, with children, below.
    bool isAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return static_cast<float>(time_); }
    const std::vector<Particle>& particles() const { return particles_; }
    Matrix4 simulationToWorld() const;

    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<ParticleSystem>(*this);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    template <typename>
    friend class ComponentList;
    ComponentListSlot componentListSlot_;
    enum class State { Stopped, Playing, Paused };

    // This system, or it and every one below it; the list is kept for its storage.
    const std::vector<ParticleSystem*>& Targets(bool withChildren);
    void Validate() const;
    void StartCycle();
    // One frame of simulation by `dt` seconds of this system's time.
    void Advance(float dt);
    void AgeParticles(float dt);
    void EmitBetween(double from, double to, double after);
    void Spawn(double age);
    void EnsureSeeded();
    float Random01();
    float Sample(const ParticleRange& range);
    Vector3 Gravity() const;

    State state_ = State::Stopped;
    State pausedFrom_ = State::Stopped;
    double time_ = 0;
    double emitCarry_ = 0;  // fraction of a particle owed by the emission rate
    bool seeded_ = false;
    std::mt19937 rng_;
    std::vector<Particle> particles_;
    std::vector<ParticleSystem*> targets_;
    std::vector<Ref<ParticleSystem>> found_;
};

}  // namespace engine
