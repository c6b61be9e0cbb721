/*
 * Steers one fish from the positions and speeds of the others, which it finds through its
 * manager's list. Start already reads the manager's speed range, so myManager must be set before
 * it runs. Each update steers first and then moves, and fish read each other's live state, so one
 * updated earlier in the frame is seen where it has just moved.
 */
#include "game/experiments/flock.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"
#include "game/experiments/flock_manager.h"

void Flock::Start() {
    speed = engine::Random::Range(myManager->minSpeed, myManager->maxSpeed);
    engine::UpdateAsObservable(*this)
        .Subscribe([this](const engine::Unit&) {
            ApplyRules();
            transform().Translate({0, 0, speed * engine::Time::deltaTime()});
        })
        .AddTo(*this);
}

void Flock::ApplyRules() {
    const FlockManager& manager = *myManager;
    const engine::Vector3 position = transform().position();
    engine::Vector3 centre{0, 0, 0};
    engine::Vector3 avoid{0, 0, 0};
    // The small starting value keeps the mean above zero even among resting neighbours; four
    // neighbours at speed 2 give 8.01 / 4 = 2.0025.
    float groupSpeed = 0.01f;
    int groupSize = 0;
    for (const auto& fish : manager.allFish) {
        // A fish gone from the school (or never made) is no neighbour.
        if (!fish || fish.get() == &gameObject()) continue;
        const engine::Vector3 other = fish->transform().position();
        const float d = glm::distance(position, other);
        if (d > manager.neighbourDistance) continue;
        centre += other;
        ++groupSize;
        if (d < 1.f) avoid += position - other;
        if (auto flock = fish->GetComponent<Flock>()) groupSpeed += flock->speed;
    }
    // Leaving here also avoids dividing by a group size of zero.
    if (groupSize == 0) return;
    centre = centre / static_cast<float>(groupSize) + avoid;
    speed = groupSpeed / static_cast<float>(groupSize);
    const engine::Vector3 direction = centre - position;
    // A zero vector gives no heading to look along, so the rotation stays, though the new speed is
    // already taken.
    if (direction == engine::Vector3{0, 0, 0}) return;
    // A rotationSpeed of 2 in a 0.02 s frame covers 0.04 of the remaining turn; the clamp keeps a
    // long frame from overshooting.
    const float fraction = std::clamp(manager.rotationSpeed * engine::Time::deltaTime(), 0.f, 1.f);
    transform().SetRotation(glm::normalize(
        glm::slerp(transform().rotation(), engine::LookRotation(direction, engine::kUp), fraction)));
}
