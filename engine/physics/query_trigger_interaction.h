#pragma once

namespace engine {

// Whether a ray or sphere cast reports trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal,  // the world's queriesHitTriggers (true unless changed)
    Ignore,
    Collide
};

}  // namespace engine
