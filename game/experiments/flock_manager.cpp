/*
 * Fills a box around the manager with copies of a template, and hands each copy the reference
 * through which Flock reads the shared list and settings.
 */
#include "game/experiments/flock_manager.h"

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "game/experiments/flock.h"

void FlockManager::Start() {
    // A count of zero or less gives an empty school.
    allFish.assign(numFish > 0 ? numFish : 0, {});
    for (std::size_t i = 0; i < allFish.size(); ++i) {
        // x, then y, then z: one seed gives one school.
        const float x = engine::Random::Range(-swimLimits.x, swimLimits.x);
        const float y = engine::Random::Range(-swimLimits.y, swimLimits.y);
        const float z = engine::Random::Range(-swimLimits.z, swimLimits.z);
        allFish[i] =
            engine::Instantiate(*fishTemplate, nullptr, transform().position() + engine::Vector3{x, y, z},
                                engine::IdentityRotation());
        // The template must carry a Flock, whose Start depends on this reference.
        allFish[i]->GetComponent<Flock>()->myManager = engine::Ref<FlockManager>(this);
    }
}
