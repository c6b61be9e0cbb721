/*
 * Play checks the settings before it changes any state, then begins a cycle with a fresh random
 * seed. From then on each Advance first ages and moves the particles that already exist, and after
 * that walks the cycle clock across the frame, emitting for each stretch it covers. New particles
 * are born part-way through the frame and are moved to its end as they spawn, so ageing has to
 * come before emission or they would move twice. Pausing stops both steps, while stopping ends
 * emission only and lets survivors age out. Calls that include children gather their targets first
 * and then act on each system's own state.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/render_world.h"

namespace engine {
namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
// Also keeps Advance finite: with a cycle length of zero its loop would wrap forever without using
// up any of the frame.
constexpr double kMinimumDuration = 0.05;
const Vector3 kGravity{0, -9.81f, 0};

bool Finite(float v) {
    return std::isfinite(v);
}

}  // namespace

// The settings are listed by hand, so a new one must be added here to survive cloning. Clock,
// particles and generator keep their defaults, and the copy takes its own seed when it first plays
// or emits.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      main(other.main),
      emission(other.emission),
      shape(other.shape),
      material(other.material),
      useAutoRandomSeed(other.useAutoRandomSeed),
      randomSeed(other.randomSeed) {}

// The returned reference is to a member and holds only until the next call on this same system. A
// detached system has no subtree to search and yields just itself.
const std::vector<ParticleSystem*>& ParticleSystem::Targets(bool withChildren) {
    targets_.clear();
    if (!withChildren || !attached()) {
        targets_.push_back(this);
        return targets_;
    }
    gameObject().GetComponentsInChildren(found_, true);
    for (auto& ps : found_) targets_.push_back(ps.get());
    found_.clear();
    return targets_;
}

void ParticleSystem::Validate() const {
    auto fail = [&](const std::string& what) {
        throw std::invalid_argument("particle system on '" +
                                    (attached() ? gameObject().path() : std::string("?")) + "': " + what);
    };
    auto range = [&](const ParticleRange& r, const char* name, bool nonNegative) {
        // The finite test comes first because NaN makes both comparisons below false and would
        // slip through. A minimum above the maximum is accepted, since Sample interpolates in
        // either direction.
        if (!Finite(r.min) || !Finite(r.max)) fail(std::string(name) + " must be a number");
        if (nonNegative && (r.min < 0 || r.max < 0)) fail(std::string(name) + " must not be negative");
    };
    if (!Finite(main.duration) || main.duration < kMinimumDuration)
        fail("duration must be at least 0.05 s (got " + std::to_string(main.duration) + ")");
    range(main.startLifetime, "start lifetime", true);
    range(main.startSpeed, "start speed", false);
    range(main.startSize, "start size", true);
    if (!Finite(main.gravityModifier)) fail("gravity modifier must be a number");
    if (!Finite(main.simulationSpeed) || main.simulationSpeed < 0)
        fail("simulation speed must not be negative");
    if (main.maxParticles < 0) fail("max particles must not be negative");
    if (!Finite(emission.rateOverTime) || emission.rateOverTime < 0)
        fail("emission rate must not be negative (got " + std::to_string(emission.rateOverTime) + ")");
    for (std::size_t i = 0; i < emission.bursts.size(); ++i) {
        const ParticleBurst& b = emission.bursts[i];
        const std::string which = "burst " + std::to_string(i) + ": ";
        if (!Finite(b.time) || b.time < 0) fail(which + "time must not be negative");
        if (b.count < 0) fail(which + "count must not be negative");
        if (b.cycles < 1) fail(which + "cycles must be at least 1");
        if (b.cycles > 1 && (!Finite(b.repeatInterval) || b.repeatInterval <= 0))
            fail(which + "repeat interval must be positive");
    }
    if (!Finite(shape.angle) || shape.angle < 0 || shape.angle > 90)
        fail("shape angle must be within 0..90 degrees");
    if (!Finite(shape.radius) || shape.radius < 0) fail("shape radius must not be negative");
}

void ParticleSystem::Play(bool withChildren) {
    const auto& targets = Targets(withChildren);
    // A separate pass, so that a bad setting in one child throws before any system has started.
    for (ParticleSystem* ps : targets) ps->Validate();
    for (ParticleSystem* ps : targets) {
        if (ps->state_ == State::Playing) continue;
        // Only a system paused while playing picks up its old clock. One paused after a stop
        // begins a new cycle, keeping the particles it still holds.
        if (ps->state_ == State::Paused && ps->pausedFrom_ == State::Playing)
            ps->state_ = State::Playing;
        else
            ps->StartCycle();
    }
}

void ParticleSystem::StartCycle() {
    state_ = State::Playing;
    time_ = 0;
    emitCarry_ = 0;
    // Forces a reseed, so a system with a fixed randomSeed makes the same draws on each play.
    seeded_ = false;
    EnsureSeeded();
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* ps : Targets(withChildren)) {
        // A stopped system can be frozen while its last particles are in flight. One already
        // paused is skipped, which preserves the state it was paused from.
        if (ps->state_ == State::Playing || (ps->state_ == State::Stopped && !ps->particles_.empty())) {
            ps->pausedFrom_ = ps->state_;
            ps->state_ = State::Paused;
        }
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (ParticleSystem* ps : Targets(withChildren)) {
        // This also releases a paused system: particles left alive start moving again at the next
        // Advance.
        ps->state_ = State::Stopped;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps->particles_.clear();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* ps : Targets(withChildren)) ps->particles_.clear();
}

void ParticleSystem::Emit(int count) {
    if (count < 0) throw std::invalid_argument("cannot emit a negative number of particles");
    EnsureSeeded();
    for (int i = 0; i < count; ++i) Spawn(0);
}

bool ParticleSystem::isEmitting() const {
    // When looping, the clock can rest exactly at the duration between frames, because the wrap
    // waits for the next Advance; hence loop is tested before time.
    return state_ == State::Playing && emission.enabled && (main.loop || time_ < main.duration);
}

bool ParticleSystem::isAlive(bool withChildren) const {
    auto alive = [](const ParticleSystem& ps) {
        return !ps.particles_.empty() || ps.state_ == State::Playing ||
               (ps.state_ == State::Paused && ps.pausedFrom_ == State::Playing);
    };
    if (!withChildren || !attached()) return alive(*this);
    for (auto& ps : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        if (alive(*ps)) return true;
    return false;
}

Matrix4 ParticleSystem::simulationToWorld() const {
    if (main.simulationSpace == ParticleSimulationSpace::World || !attached()) return Matrix4(1.f);
    return transform().localToWorldMatrix();
}

void ParticleSystem::OnEnable() {
    RenderWorld::Current().particleSystems().Add(*this);
    // Starts this system alone. The state test leaves alone one that is already playing or paused.
    if (main.playOnAwake && state_ == State::Stopped) Play(false);
}

void ParticleSystem::OnDisable() {
    // Find can return null, in which case there is no list left to leave.
    if (RenderWorld* world = RenderWorld::Find()) world->particleSystems().Remove(*this);
    // An inactive effect shows nothing; becoming active again starts it afresh.
    state_ = State::Stopped;
    particles_.clear();
}

// ---------------- simulation ----------------

void ParticleSystem::Advance(float dt) {
    // Written as a negation so that a NaN step is rejected along with zero and negative ones.
    if (state_ == State::Paused || !(dt > 0)) return;
    AgeParticles(dt);
    if (state_ != State::Playing) return;
    // Clamped again because the settings are public and may change after Play has checked them.
    const double duration = std::max(static_cast<double>(main.duration), kMinimumDuration);
    double remaining = dt;
    while (remaining > 0) {
        if (time_ >= duration) {
            if (!main.loop) break;
            time_ = 0;
        }
        // A frame may cross the end of a cycle. With duration 5, clock 4.9 and a step of 0.3, the
        // first pass emits over 4.9 to 5 with 0.2 still to come, then the clock wraps and the
        // second emits over 0 to 0.2.
        const double end = std::min(time_ + remaining, duration);
        const double length = end - time_;
        remaining -= length;
        EmitBetween(time_, end, remaining);
        time_ = end;
    }
    if (!main.loop && time_ >= duration && particles_.empty()) state_ = State::Stopped;
}

void ParticleSystem::AgeParticles(float dt) {
    // A system with nothing alive (most of them, most of the time) leaves its pose unread.
    if (particles_.empty()) return;
    // Read once per step. Velocity is updated before position, so this step's gravity already
    // affects this step's movement.
    const Vector3 g = Gravity() * dt;
    std::erase_if(particles_, [&](Particle& p) {
        p.age += dt;
        if (p.age >= p.lifetime) return true;
        p.velocity += g;
        p.position += p.velocity * dt;
        return false;
    });
}

// Emission in [from, to) of the cycle; `after` is the rest of the frame past `to`, which
// new particles have lived through by the end of the frame.
void ParticleSystem::EmitBetween(double from, double to, double after) {
    if (!emission.enabled) return;
    const double rate = emission.rateOverTime;
    if (rate > 0) {
        // The carry holds the fraction of a particle left from earlier stretches. At rate 10 with
        // carry 0.5, a stretch of 0.2 s owes 2.5: two particles are born 0.05 s and 0.15 s in, and
        // 0.5 is carried on.
        const double owed = emitCarry_ + rate * (to - from);
        const auto whole = static_cast<long long>(std::floor(owed));
        for (long long j = 1; j <= whole; ++j) {
            const double at = from + (static_cast<double>(j) - emitCarry_) / rate;
            Spawn(to - at + after);
        }
        emitCarry_ = owed - static_cast<double>(whole);
    }
    for (const ParticleBurst& b : emission.bursts)
        for (int c = 0; c < b.cycles; ++c) {
            const double at = b.time + static_cast<double>(c) * b.repeatInterval;
            if (at >= main.duration) break;
            // The half-open window makes a burst that falls on a frame boundary fire once, in the
            // later stretch. For time 1, interval 0.5 and three cycles, the bursts come at 1, 1.5
            // and 2, and a duration of 2 drops the last.
            if (at >= from && at < to)
                for (int k = 0; k < b.count; ++k) Spawn(to - at + after);
        }
}

void ParticleSystem::Spawn(double age) {
    // Particles over the limit are lost rather than postponed, and they use no random draws.
    if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
    Vector3 position{0, 0, 0}, direction{0, 0, 1};
    if (shape.enabled) {
        if (shape.shapeType == ParticleShapeType::Cone) {
            // The square root spreads points evenly over the disc's area: a draw of 0.25 gives
            // half the radius, which encloses a quarter of the area.
            const float r = shape.radius * std::sqrt(Random01());
            const float around = kTwoPi * Random01();
            position = {r * std::cos(around), r * std::sin(around), 0};
            const float cosMax = std::cos(glm::radians(shape.angle));
            // Even steps in z cover equal areas of a sphere, so directions are uniform within the
            // cone. At 60 degrees z runs from 1 down towards 0.5; at 0 degrees it is 1, straight
            // along +Z.
            const float z = 1 - Random01() * (1 - cosMax);
            const float side = std::sqrt(std::max(0.f, 1 - z * z));
            const float spin = kTwoPi * Random01();
            direction = {side * std::cos(spin), side * std::sin(spin), z};
        } else {
            const float z = 2 * Random01() - 1;
            const float spin = kTwoPi * Random01();
            const float side = std::sqrt(std::max(0.f, 1 - z * z));
            direction = {side * std::cos(spin), side * std::sin(spin), z};
            if (shape.shapeType == ParticleShapeType::Hemisphere) direction.z = std::abs(direction.z);
            // The cube root fills the volume evenly: a draw of 0.125 gives half the radius.
            // Position lies along the direction, so a positive speed flies outwards.
            position = direction * (shape.radius * std::cbrt(Random01()));
        }
    }
    Particle p;
    // The order of draws from here on is part of the result for a given seed; reordering them
    // changes existing effects.
    p.velocity = direction * Sample(main.startSpeed);
    p.position = position;
    p.lifetime = Sample(main.startLifetime);
    p.size = Sample(main.startSize);
    const float mix = Random01();
    const Color& a = main.startColor.min;
    const Color& b = main.startColor.max;
    p.color = {a.r + (b.r - a.r) * mix, a.g + (b.g - a.g) * mix, a.b + (b.b - a.b) * mix,
               a.a + (b.a - a.a) * mix};
    // World particles take the emitter's pose at this call and do not follow it afterwards.
    if (main.simulationSpace == ParticleSimulationSpace::World && attached()) {
        p.position = transform().TransformPoint(p.position);
        p.velocity = transform().TransformDirection(p.velocity);
    }
    const auto lived = static_cast<float>(age);
    // A particle whose whole life fits inside the frame is never stored.
    if (lived >= p.lifetime) return;
    p.age = lived;
    // Catches up the time since birth in one step, in the same order as AgeParticles.
    p.velocity += Gravity() * lived;
    p.position += p.velocity * lived;
    particles_.push_back(p);
}

Vector3 ParticleSystem::Gravity() const {
    const Vector3 g = kGravity * main.gravityModifier;
    // Turns world gravity into the emitter's axes, so local particles still fall down in the world
    // when the emitter is tilted.
    if (main.simulationSpace == ParticleSimulationSpace::Local && attached())
        return transform().InverseTransformDirection(g);
    return g;
}

void ParticleSystem::EnsureSeeded() {
    if (seeded_) return;
    const std::uint64_t seed =
        useAutoRandomSeed && Engine::HasCurrent() ? RenderWorld::Current().NextParticleSeed() : randomSeed;
    // Folds the upper half into the lower so that both affect the 32-bit seed; a plain randomSeed
    // passes through unchanged.
    rng_.seed(static_cast<std::uint32_t>(seed ^ (seed >> 32)));
    seeded_ = true;
}

float ParticleSystem::Random01() {
    // 24 bits: every value is exact in a float and 1 is never reached.
    return static_cast<float>(rng_() >> 8) * (1.f / 16777216.f);
}

float ParticleSystem::Sample(const ParticleRange& range) {
    // A draw is used even when both ends are equal, so widening a constant into a range does not
    // shift later draws.
    return range.min + (range.max - range.min) * Random01();
}

}  // namespace engine
